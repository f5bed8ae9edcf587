#pragma once
// Which number formats of a spreadsheet file show a date or a time, so that the readers of every
// format turn the same cells into dates.

#include <QString>

namespace korvelin {

// The built-in formats that show dates and times, the Chinese ones among them.
bool builtin_format_is_date(int id);

// Whether a number format code shows a date or a time: a y, m, d, h or s outside quoted texts,
// bracketed colours and conditions, and escaped characters.
bool format_code_is_date(const QString& code);

}  // namespace korvelin
