#pragma once
// The soil test window's rules on its texts, without a window: what counts as an ID-card number,
// how a name search is written, which numbers the yield and area boxes accept, and the grade of a
// soil value against its five limits.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korvelin {

// 1 when the text is not empty and every byte is an ASCII digit, else 0.
int is_all_digits(std::string_view text);

// 17 ASCII digits followed by a digit or X / x (18 bytes).
bool is_id_card_number(std::string_view text);

// The search text typed by the operator is an ID-card number or a run of digits meant as one
// (searched by sfz or refused), as opposed to the beginning of a name.
bool looks_like_id_card(std::string_view text);

// The ID-card number with a final x written as X (and as given otherwise).
std::string id_card_upper(std::string_view id_card);
std::string id_card_lower(std::string_view id_card);

// A LIKE pattern meaning "begins with text", with '\' as the escape character: %, _ and \ in
// the text match only themselves.
std::string begins_with_pattern(std::string_view text);

// The whole text as one number (blanks around it allowed; full-width digits, sign, point and
// blanks count as their ASCII twins); nullopt for an empty text, trailing characters, or a value
// that is not finite.
std::optional<double> complete_number(std::string_view text);

// What a soil box may hold at 计算: nothing, or a whole number not below 0 in ASCII digits (the
// box lets "-" be typed anywhere, and stored values come from anywhere).
bool is_soil_value(std::string_view text);

// The grade word of value v against the ascending limits L1 .. L5: the first of v − L5, v − L4,
// v − L3, v − L2, v − L1 that is above 1e-7 gives 高, 较高, 中等, 较低, 低; otherwise 极低.
std::string grade_word(double v, const std::array<double, 5>& limits);

}  // namespace korvelin
