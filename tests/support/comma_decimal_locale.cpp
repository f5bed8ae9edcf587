/*
 * Switches LC_NUMERIC and Qt's default locale to German for its lifetime and restores both on
 * destruction. ok() holds only when the C library's decimal point really became a comma.
 */
#include "support/comma_decimal_locale.h"

#include <clocale>

namespace korvelin::testing {

// previous_default_ is constructed before this body runs, so it keeps Qt's default from before the
// switch.
CommaDecimalLocale::CommaDecimalLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_numeric_ = current ? current : "C";
    // The first name the C library accepts is used; if none is accepted, ok_ stays false.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name)) break;
    }
    const std::lconv* conventions = std::localeconv();
    ok_ = conventions && std::string(conventions->decimal_point) == ",";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

CommaDecimalLocale::~CommaDecimalLocale() {
    std::setlocale(LC_NUMERIC, previous_numeric_.c_str());
    QLocale::setDefault(previous_default_);
}

std::string CommaDecimalLocale::why_not() const {
    return ok_ ? std::string()
               : "the comma-decimal locale de_DE.UTF-8 is not installed (scripts/packages.sh "
                 "generates it)";
}

}  // namespace korvelin::testing
