#pragma once
// Edit boxes that take decimal numbers only: digits with at most one "." as the decimal point,
// whatever the system locale says (Qt's own number validators follow the locale and would take
// "," instead of "." under a comma locale).
//
//   accept_decimal_numbers(control<QLineEdit>(u"编辑框_数量"_qs));

class QLineEdit;

namespace korvelin {

void accept_decimal_numbers(QLineEdit* box);

}  // namespace korvelin
