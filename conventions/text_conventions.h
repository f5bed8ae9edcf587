#pragma once
// The program's one set of text and number conventions: every value travels as text and is
// converted where it is computed, so all windows, the formula engine and the database layer
// must agree on exactly these rules.

#include <string>
#include <string_view>

namespace korvelin {

// Comparisons against zero and thresholds allow this much.
inline constexpr double kTolerance = 1e-7;

// Every conversion below reads and writes the "C" form (a point before the decimals) whatever
// the process locale: a shop whose desktop uses a decimal comma keeps the same numbers.

// The leading number of a text: blanks (half- and full-width) skipped, an optional sign, digits
// with an optional decimal point and exponent; full-width digits, sign and point count as their
// ASCII twins. A text without a leading number (empty, "abc") is 0.
double text_to_number(std::string_view text);

// Text to number truncated toward zero, clamped to the int range.
int text_to_int(std::string_view text);

// A number as text with at most 13 significant digits and no trailing zeros: 12.50 -> "12.5",
// 40.0 -> "40"; from 10^13 (after rounding: 9999999999999.7 -> "1e+13") and below 10^-17 in the
// exponent form. Not-a-number and infinities read "0".
std::string number_to_text(double value);

// A single-precision result as text with at most 6 significant digits, by the same rules with
// 10^6 for 10^13: 999999.7f -> "1e+06".
std::string single_to_text(float value);

// Whether a figure is a finite number within the range of single precision. Money, weights and
// bags are single-precision figures: one beyond that range has no text of its own (it reads "0"),
// so a bill or sale that holds one is refused rather than written.
bool fits_single_precision(double value);

// A total added up in double precision (so that it does not depend on the order of what was
// added), written once as the single-precision text; a sum beyond single precision reads "0".
std::string total_to_text(double sum);

// Rounding to n decimals, half away from zero: |x| * 10^n + 1e-12, keep the integer part, add 1
// when the rest is at least 0.5, divide back and restore the sign.
double round_half_away(double value, int decimals);

// UTF-8 <-> GBK. Characters GBK lacks are written as '?', so a length or a cut never fails.
std::string utf8_to_gbk(std::string_view utf8);
std::string gbk_to_utf8(std::string_view gbk);

// Length of a text in GBK bytes, the unit in which lengths, positions and cut-offs are counted.
std::size_t gbk_length(std::string_view utf8);

// Byte-wise comparison of two texts' GBK bytes taken as unsigned values (<0, 0, >0).
int compare_gbk(std::string_view a, std::string_view b);

// The text without blanks, half-width and full-width (U+3000), anywhere in it.
std::string remove_blanks(std::string_view text);

// The text without leading and trailing blanks, half-width and full-width.
std::string trim_blanks(std::string_view text);

}  // namespace korvelin
