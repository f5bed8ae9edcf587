#pragma once
// Puts the process under a comma-decimal locale (de_DE.UTF-8: "12,5") for as long as it lives:
// the C library's number rules (LC_NUMERIC, what strtod and printf follow) and Qt's default
// locale (what QLocale() and the widgets follow). Only numbers change; the time locale stays.
//
//   CommaDecimalLocale comma;
//   ASSERT_TRUE(comma.ok()) << comma.why_not();
//
// A missing locale is a failure, not a skip: scripts/packages.sh installs it.

#include <QLocale>
#include <string>

namespace korvelin::testing {

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool ok() const { return ok_; }
    std::string why_not() const;

private:
    std::string previous_numeric_;
    QLocale previous_default_;
    bool ok_ = false;
};

}  // namespace korvelin::testing
