/*
 * Checks that utf8_text yields exactly the bytes of QString::toStdString for empty, ASCII, CJK,
 * accented, astral, unpaired-surrogate and boundary texts.
 */
#include <gtest/gtest.h>

#include <QString>

#include "platform/system/utf8_text.h"

namespace korvelin {
namespace {

TEST(Utf8Text, SameBytesAsQtsOwnConversion) {
    // An unpaired high surrogate, an unpaired low surrogate, and 0x7F next to 0x80 (the last
    // one-byte and first two-byte code points) must be encoded just as Qt encodes them.
    const QString texts[] = {QString(), QStringLiteral("2021-12-05"), QStringLiteral(" 256"), QStringLiteral("尿素"),
                             QStringLiteral("复合肥(15-15-15)"), QStringLiteral("a\u00e9b"), QStringLiteral("\U0001F600x"),
                             QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("x") + QChar(0xDC00),
                             QString(QChar(0x7F)) + QChar(0x80)};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(utf8_text(text), text.toStdString());
    }
}

}  // namespace
}  // namespace korvelin
