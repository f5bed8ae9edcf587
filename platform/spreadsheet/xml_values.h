#pragma once
// Values as the XML parts of .xlsx and .ods packages write them: texts in UTF-8, numbers in the
// "C" form whatever the system's locale, dates in ISO form.

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

namespace korvelin {

QString utf8_text(std::string_view utf8);

// A number, blanks around it allowed; nothing for anything else.
std::optional<double> xml_number(std::string_view text);

// A whole number within an int, of at most `digits` characters, with nothing around it; nothing
// for anything else.
std::optional<int> xml_whole_number(std::string_view text, size_t digits = std::string_view::npos);

// "2024-03-07T13:45:30" or "2024-03-07" (at midnight), whatever follows; invalid for anything else.
QDateTime xml_date_time(std::string_view text);

}  // namespace korvelin
