#include "conventions/text_conventions.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace korvelin {
namespace {

// Reads one character at pos as its ASCII twin when it is a full-width digit, sign, point or
// blank (U+FF10..U+FF19, U+FF0B, U+FF0D, U+FF0E, U+FF45/U+FF25, U+3000); returns 0 otherwise.
// advance receives the byte length of the character read.
char ascii_twin(std::string_view s, std::size_t pos, std::size_t& advance) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    advance = 1;
    if (c < 0x80) return static_cast<char>(c);
    if (pos + 2 < s.size() && c == 0xEF) {
        const unsigned char c1 = static_cast<unsigned char>(s[pos + 1]);
        const unsigned char c2 = static_cast<unsigned char>(s[pos + 2]);
        advance = 3;
        if (c1 == 0xBC) {  // U+FF00..U+FF3F
            if (c2 >= 0x90 && c2 <= 0x99) return static_cast<char>('0' + (c2 - 0x90));
            if (c2 == 0x8B) return '+';
            if (c2 == 0x8D) return '-';
            if (c2 == 0x8E) return '.';
            if (c2 == 0xA5) return 'E';
        }
        if (c1 == 0xBD && c2 == 0x85) return 'e';  // U+FF45
        advance = 1;
        return 0;
    }
    if (pos + 2 < s.size() && c == 0xE3 && static_cast<unsigned char>(s[pos + 1]) == 0x80 &&
        static_cast<unsigned char>(s[pos + 2]) == 0x80) {
        advance = 3;
        return ' ';
    }
    return 0;
}

bool is_blank_at(std::string_view s, std::size_t pos, std::size_t& advance) {
    if (s[pos] == ' ' || s[pos] == '\t') {
        advance = 1;
        return true;
    }
    if (s.substr(pos, 3) == "\xE3\x80\x80") {
        advance = 3;
        return true;
    }
    return false;
}

// A sign, digits and at most one point, with no more than 15 digits in all: such a number is
// an integer below 2^53 divided by a power of ten that a double holds exactly, and one division
// of two exact values is rounded correctly, so the value is the very double from_chars gives.
// Totals add up whole columns of such cells, and from_chars for doubles is many times slower.
bool read_short_decimal(std::string_view text, double& value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 15) return false;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (point) ++decimals;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    if (negative) value = -value;
    return true;
}

std::string convert(std::string_view in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = out.data();
    std::size_t dst_left = out.size();
    while (src_left > 0) {
        if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            // One unmappable or broken character: write '?' and skip the lead byte's sequence.
            std::size_t skip = 1;
            const unsigned char lead = static_cast<unsigned char>(*src);
            if (std::strcmp(from, "UTF-8") == 0) {
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            }
            skip = std::min(skip, src_left);
            src += skip;
            src_left -= skip;
            if (dst_left == 0) break;
            *dst++ = '?';
            --dst_left;
        } else {
            break;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - dst_left);
    return out;
}

}  // namespace

double text_to_number(std::string_view text) {
    std::string ascii;
    std::size_t pos = 0, adv = 0;
    while (pos < text.size() && is_blank_at(text, pos, adv)) pos += adv;
    bool seen_digit = false, seen_point = false, seen_exp = false;
    std::size_t exp_start = 0;
    while (pos < text.size()) {
        const char c = ascii_twin(text, pos, adv);
        if ((c == '+' || c == '-') &&
            (ascii.empty() || (seen_exp && ascii.size() == exp_start))) {
            ascii += c;
        } else if (c >= '0' && c <= '9') {
            ascii += c;
            if (!seen_exp) seen_digit = true;
        } else if (c == '.' && !seen_point && !seen_exp) {
            ascii += c;
            seen_point = true;
        } else if ((c == 'e' || c == 'E') && seen_digit && !seen_exp) {
            ascii += 'e';
            seen_exp = true;
            exp_start = ascii.size();
        } else {
            break;
        }
        pos += adv;
    }
    if (!seen_digit) return 0.0;
    double exact = 0.0;
    if (!seen_exp && read_short_decimal(ascii, exact)) return exact;
    // from_chars reads the "C" form whatever the process locale (strtod would stop at the point
    // under a comma-decimal LC_NUMERIC), stops at an incomplete exponent ("12e", "12e+") keeping
    // the mantissa, and leaves value at 0 when the number is out of range. It takes no '+'.
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    if (*first == '+') ++first;
    double value = 0.0;
    std::from_chars(first, last, value, std::chars_format::general);
    return std::isfinite(value) ? value : 0.0;
}

int text_to_int(std::string_view text) {
    const double v = std::trunc(text_to_number(text));
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

namespace {
std::string strip_trailing_zeros(std::string s) {
    if (s.find('.') == std::string::npos || s.find('e') != std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Text of value rounded to digits significant digits, in the "C" form whatever the process
// locale. Plain decimals between 10^-(digits+4) and 10^digits, else the exponent form of
// printf's %g. The magnitude is that of the rounded value, so 999999.7 at 6 digits is "1e+06".
std::string significant_text(double value, int digits) {
    if (!std::isfinite(value) || value == 0.0) return "0";
    char buf[512];
    char* const end = buf + sizeof buf;
    auto [sci_end, sci_error] =
        std::to_chars(buf, end, value, std::chars_format::scientific, digits - 1);
    if (sci_error != std::errc()) return "0";
    const char* exponent_text = std::find(buf, sci_end, 'e') + 1;
    if (*exponent_text == '+') ++exponent_text;
    int magnitude = 0;
    std::from_chars(exponent_text, sci_end, magnitude);
    if (magnitude >= digits || magnitude < -(digits + 4)) {
        auto [general_end, general_error] =
            std::to_chars(buf, end, value, std::chars_format::general, digits);
        if (general_error != std::errc()) return "0";
        return std::string(buf, general_end);
    }
    const int decimals = std::max(0, digits - 1 - magnitude);
    auto [fixed_end, fixed_error] =
        std::to_chars(buf, end, value, std::chars_format::fixed, decimals);
    if (fixed_error != std::errc()) return "0";
    std::string s = strip_trailing_zeros(std::string(buf, fixed_end));
    if (s == "-0") s = "0";
    return s;
}
}  // namespace

std::string number_to_text(double value) { return significant_text(value, 13); }

std::string single_to_text(float value) { return significant_text(static_cast<double>(value), 6); }

bool fits_single_precision(double value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

std::string total_to_text(double sum) {
    // Converting a double beyond the float range is undefined; such a sum has no text but 0.
    if (!fits_single_precision(sum))
        return single_to_text(std::numeric_limits<float>::infinity());
    return single_to_text(static_cast<float>(sum));
}

double round_half_away(double value, int decimals) {
    if (value == 0.0 || !std::isfinite(value)) return value == 0.0 ? 0.0 : value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale + 1e-12;
    double whole = std::floor(scaled);
    if (scaled - whole >= 0.5) whole += 1.0;
    const double result = whole / scale;
    return value < 0 ? -result : result;
}

std::string utf8_to_gbk(std::string_view utf8) { return convert(utf8, "GBK", "UTF-8"); }

std::string gbk_to_utf8(std::string_view gbk) { return convert(gbk, "UTF-8", "GBK"); }

std::size_t gbk_length(std::string_view utf8) { return utf8_to_gbk(utf8).size(); }

int compare_gbk(std::string_view a, std::string_view b) {
    const std::string ga = utf8_to_gbk(a), gb = utf8_to_gbk(b);
    const int c = std::memcmp(ga.data(), gb.data(), std::min(ga.size(), gb.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    return ga.size() < gb.size() ? -1 : ga.size() > gb.size() ? 1 : 0;
}

std::string remove_blanks(std::string_view text) {
    std::string out;
    std::size_t pos = 0, adv = 0;
    while (pos < text.size()) {
        if (is_blank_at(text, pos, adv) && text[pos] != '\t') {
            pos += adv;
            continue;
        }
        out += text[pos++];
    }
    return out;
}

std::string trim_blanks(std::string_view text) {
    std::size_t begin = 0, adv = 0;
    while (begin < text.size() && is_blank_at(text, begin, adv) && text[begin] != '\t') begin += adv;
    std::size_t end = text.size();
    while (end > begin) {
        if (text[end - 1] == ' ') {
            --end;
        } else if (end - begin >= 3 && text.substr(end - 3, 3) == "\xE3\x80\x80") {
            end -= 3;
        } else {
            break;
        }
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace korvelin
