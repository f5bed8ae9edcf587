/*
 * Restricts an edit box to decimal text through a regular-expression validator.
 */
#include "common/number_box.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace korvelin {

void accept_decimal_numbers(QLineEdit* box) {
    // The whole input must match, so "12.5" and ".5" pass and "1.2.3" does not.
    static const QRegularExpression decimal(QStringLiteral("[0-9]*\\.?[0-9]*"));
    box->setValidator(new QRegularExpressionValidator(decimal, box));
}

}  // namespace korvelin
