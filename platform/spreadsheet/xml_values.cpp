/*
 * Turns the text of package XML values into strings, numbers and dates, never going through the
 * system's locale.
 */
#include "platform/spreadsheet/xml_values.h"

#include <charconv>

namespace korvelin {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

QString utf8_text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

std::optional<double> xml_number(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Every character must be taken: blanks around 1.5 still give 1.5, but "1.5x" gives nothing,
    // and so does a blank text.
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> xml_whole_number(std::string_view text, size_t digits) {
    int value = 0;
    // With digits 3, "-12" passes and "1234" fails before parsing; a value beyond int fails in
    // from_chars.
    if (text.empty() || text.size() > digits) return std::nullopt;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

QDateTime xml_date_time(std::string_view text) {
    const QString iso = utf8_text(text.substr(0, 64));
    // Only the first 19 characters, yyyy-MM-ddTHH:mm:ss, are parsed, so fractions and zones after
    // them are dropped; failing that, the first 10 are read as a date.
    const QDateTime date_time = QDateTime::fromString(iso.left(19), Qt::ISODate);
    return date_time.isValid() ? date_time : QDateTime(QDate::fromString(iso.left(10), Qt::ISODate), QTime(0, 0));
}

}  // namespace korvelin
