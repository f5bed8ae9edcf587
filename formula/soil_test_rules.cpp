/*
 * Checks and converts the texts the soil test window handles, without any window. The ID-card
 * checks rest on is_all_digits; complete_number first turns full-width digits, signs and points
 * into ASCII with half_width and trims blanks, then parses with from_chars; grade_word walks the
 * five limits from the highest down.
 */
#include "formula/soil_test_rules.h"

#include <charconv>
#include <cmath>

#include "conventions/text_conventions.h"

namespace korvelin {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Full-width digits, sign and point as ASCII; other text as it is.
std::string half_width(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // U+FF01 .. U+FF5E are EF BC 81 .. EF BD 9E in UTF-8 and map to 0x21 .. 0x7E.
        if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            int code = -1;
            // Example: full-width '５' is EF BC 95; b2 0x95 gives code 0xFF15, and 0xFF15 − 0xFF00
            // + 0x20 is 0x35, the ASCII '5'.
            if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) code = 0xFF00 + (b2 - 0x80);
            if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) code = 0xFF40 + (b2 - 0x80);
            if (code >= 0) {
                const char ascii = static_cast<char>(code - 0xFF00 + 0x20);
                // Only digits, point and the two signs are converted; any other full-width
                // character is copied byte by byte, unchanged.
                if (is_ascii_digit(ascii) || ascii == '.' || ascii == '-' || ascii == '+') {
                    out.push_back(ascii);
                    i += 3;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

}  // namespace

// Returns an int, not a bool; an empty text gives 0, so an empty box never counts as digits.
int is_all_digits(std::string_view text) {
    if (text.empty()) return 0;
    for (char c : text)
        if (!is_ascii_digit(c)) return 0;
    return 1;
}

bool is_id_card_number(std::string_view text) {
    // The size check comes first, so text[17] is always the eighteenth byte.
    if (text.size() != 18 || is_all_digits(text.substr(0, 17)) != 1) return false;
    const char last = text[17];
    return is_ascii_digit(last) || last == 'X' || last == 'x';
}

bool looks_like_id_card(std::string_view text) {
    return is_all_digits(text) == 1 || is_id_card_number(text);
}

std::string id_card_upper(std::string_view id_card) {
    std::string out(id_card);
    // Only the final byte can change; an empty text stays empty.
    if (!out.empty() && out.back() == 'x') out.back() = 'X';
    return out;
}

std::string id_card_lower(std::string_view id_card) {
    std::string out(id_card);
    if (!out.empty() && out.back() == 'X') out.back() = 'x';
    return out;
}

bool is_soil_value(std::string_view text) { return text.empty() || is_all_digits(text) == 1; }

std::string begins_with_pattern(std::string_view text) {
    std::string pattern;
    pattern.reserve(text.size() + 4);
    for (char c : text) {
        // Example: "50%_a" becomes "50\%\_a%".
        if (c == '%' || c == '_' || c == '\\') pattern.push_back('\\');
        pattern.push_back(c);
    }
    pattern.push_back('%');
    return pattern;
}

std::optional<double> complete_number(std::string_view text) {
    const std::string plain = trim_blanks(half_width(text));
    if (plain.empty()) return std::nullopt;
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    if (*first == '+') {
        ++first;  // from_chars takes no plus sign, and a sign only once
        // A lone "+" is refused here, and so are "++1" and "+-1", which from_chars would otherwise
        // read as a signed number.
        if (first == last || *first == '+' || *first == '-') return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // end != last refuses trailing characters such as "12ab"; isfinite refuses the "inf" and "nan"
    // that from_chars accepts.
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string grade_word(double v, const std::array<double, 5>& limits) {
    static const char* const words[] = {"低", "较低", "中等", "较高", "高"};
    // Example with limits {10, 20, 30, 40, 50}: v 35 fails 50 and 40 and passes 30 at i 2, giving
    // 中等; v of exactly 10 passes none, since 0 is not above kTolerance, giving 极低.
    for (int i = 4; i >= 0; --i)
        if (v - limits[static_cast<std::size_t>(i)] > kTolerance) return words[i];
    return "极低";
}

}  // namespace korvelin
