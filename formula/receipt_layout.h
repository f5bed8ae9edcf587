#pragma once
// The 80 mm thermal receipt laid out as texts at positions, without a printer: the receipt
// printing hands these texts to the printer unit one by one.
//
// Positions are receipt units (platform/widgets/printer_unit.h): a line is 40 bytes (a half-width
// character one byte, a Chinese character two, counted as GBK counts them; a character GBK lacks
// counts as two) from x 18 to x 738, one byte 18 units, the line pitch 45. Every text stays on
// the roll: it starts at x 18 or later and ends by x 738. A text too long for the room right of
// its x wraps onto further lines (never inside a character, nor inside a number that fits on a
// line: the line ends before the number), and whatever follows moves down
// by 45 per added line; a centred text is centred line by line. A product name too long for its
// column takes a line of its own, with price, bags and amount on the next. When nothing wraps,
// every text stands where the shop's receipt always had it.

#include <string>
#include <string_view>
#include <vector>

namespace korvelin {

inline constexpr int kReceiptLeft = 18;
inline constexpr int kReceiptRight = 738;
inline constexpr int kReceiptByteWidth = 18;
inline constexpr int kReceiptLinePitch = 45;
inline constexpr int kReceiptLineBytes = 40;

// One bill line as the arrays of the bill hold it (texts as stored).
struct ReceiptBillLine {
    std::string product, list_price, sale_price, weight, bag_count;
};

struct ReceiptContent {
    std::string shop_name, shop_phone;
    std::string customer_name, plot_name, plot_area;
    std::string operator_name;
    std::string date_time;  // the platform's date-time text, 2021年12月5日14时3分9秒
    std::vector<ReceiptBillLine> lines;
};

struct ReceiptText {
    int x = 0, y = 0;
    std::string text;
    bool operator==(const ReceiptText&) const = default;
};

// Length of a text in receipt bytes.
std::size_t receipt_byte_length(std::string_view text);

// The x at which text stands centred on a 40-byte line: (40 - bytes) * 9 + 18.
int centre_receipt_line(std::string_view text);

// The text cut into pieces of at most max_bytes bytes each, never inside a character (a piece
// holds at least one character) and never inside a number (digits, with points between digits)
// that a piece could hold whole: the piece ends before the number. An empty text is one empty
// piece.
std::vector<std::string> wrap_receipt_text(std::string_view text, std::size_t max_bytes);

// Every text of the receipt, top to bottom.
std::vector<ReceiptText> layout_thermal_receipt(const ReceiptContent& content);

}  // namespace korvelin
