/*
 * Converts a text to UTF-8 and copies an all-ASCII text straight into the result.
 */
#include "platform/system/utf8_text.h"

#include <QByteArray>

namespace korvelin {

std::string utf8_text(QStringView text) {
    const char16_t* units = text.utf16();
    const auto size = static_cast<std::size_t>(text.size());
    std::string ascii(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // At the first non-ASCII unit the partial copy is dropped and the whole text is converted
        // again by Qt.
        if (units[i] >= 0x80) {
            // Anything else takes Qt's own conversion, lone surrogates included.
            const QByteArray bytes = text.toUtf8();
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        ascii[i] = static_cast<char>(units[i]);
    }
    return ascii;
}

}  // namespace korvelin
