#include "formula/receipt_layout.h"

#include <algorithm>
#include <cmath>

#include "conventions/text_conventions.h"

namespace korvelin {

namespace {

// The price column starts here; the product text before it must end by then.
constexpr int kPriceX = 360;
constexpr int kBagsX = 466;
constexpr int kAmountX = 592;
constexpr int kDueX = 48;
constexpr int kReceivedX = 360;
constexpr int kFinalBlankX = 216;
const std::string kRule(kReceiptLineBytes, '=');

// Length in bytes of the UTF-8 sequence that starts with lead.
std::size_t utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // a stray continuation byte stands for itself
}

std::size_t character_bytes(std::string_view character) {
    if (static_cast<unsigned char>(character[0]) < 0x80) return 1;
    const std::string gbk = utf8_to_gbk(character);
    // GBK writes what it lacks as '?': such a character is printed as a full-width box.
    return gbk == "?" ? 2 : std::max<std::size_t>(gbk.size(), 1);
}

std::string amount_text(const std::string& price, const std::string& weight) {
    return number_to_text(round_half_away(text_to_number(price) * text_to_number(weight), 0));
}

struct Item {
    int x;
    std::string text;
    bool centred = false;
};

class ReceiptWriter {
public:
    // Writes the items of one receipt line whose y, when nothing above wrapped, is base_y.
    void line(int base_y, const std::vector<Item>& items) {
        std::size_t most = 1;
        for (const Item& item : items) {
            const std::size_t room =
                item.centred ? kReceiptLineBytes
                             : static_cast<std::size_t>(std::max(kReceiptRight - item.x, kReceiptByteWidth) /
                                                        kReceiptByteWidth);
            const std::vector<std::string> pieces = wrap_receipt_text(item.text, room);
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                const int x = item.centred ? centre_receipt_line(pieces[k]) : item.x;
                texts_.push_back({x, base_y + shift_ + static_cast<int>(k) * kReceiptLinePitch, pieces[k]});
            }
            most = std::max(most, pieces.size());
        }
        shift_ += static_cast<int>(most - 1) * kReceiptLinePitch;
    }
    // Moves everything below down by one line.
    void add_line() { shift_ += kReceiptLinePitch; }
    std::vector<ReceiptText> take() { return std::move(texts_); }

private:
    int shift_ = 0;
    std::vector<ReceiptText> texts_;
};

}  // namespace

std::size_t receipt_byte_length(std::string_view text) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = std::min(utf8_sequence_length(static_cast<unsigned char>(text[i])), text.size() - i);
        bytes += character_bytes(text.substr(i, n));
        i += n;
    }
    return bytes;
}

int centre_receipt_line(std::string_view text) {
    return (kReceiptLineBytes - static_cast<int>(receipt_byte_length(text))) * 9 + kReceiptLeft;
}

std::vector<std::string> wrap_receipt_text(std::string_view text, std::size_t max_bytes) {
    // A number cut at the line's end reads as two numbers ("…0分2" / "4秒"): the line ends before
    // it instead, unless the number alone is longer than a line.
    const auto is_digit = [&text](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    const auto in_number = [&](std::size_t i) {
        return is_digit(i) || (text[i] == '.' && i > 0 && is_digit(i - 1) && is_digit(i + 1));
    };
    const auto number_bytes_from = [&](std::size_t i) {
        std::size_t end = i;
        while (end < text.size() && in_number(end)) ++end;
        return end - i;  // digits and points are one byte each
    };
    std::vector<std::string> pieces(1);
    std::size_t used = 0;
    std::size_t number_start = std::string::npos;  // where the number being read began, in the text
    std::size_t number_in_piece = 0;               // and in the current piece
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = std::min(utf8_sequence_length(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view character = text.substr(i, n);
        const std::size_t bytes = character_bytes(character);
        const bool number = in_number(i);
        if (!number) number_start = std::string::npos;
        if (used > 0 && used + bytes > max_bytes) {
            std::string carried;
            if (number && number_start != std::string::npos && number_in_piece > 0 &&
                number_bytes_from(number_start) <= max_bytes) {
                carried = pieces.back().substr(number_in_piece);
                pieces.back().resize(number_in_piece);
            }
            pieces.push_back(std::move(carried));
            used = pieces.back().size();
            if (number_start != std::string::npos) number_in_piece = 0;
        }
        if (number && number_start == std::string::npos) {
            number_start = i;
            number_in_piece = pieces.back().size();
        }
        pieces.back().append(character);
        used += bytes;
        i += n;
    }
    return pieces;
}

std::vector<ReceiptText> layout_thermal_receipt(const ReceiptContent& c) {
    ReceiptWriter w;
    const int n = static_cast<int>(c.lines.size());
    const int pitch = kReceiptLinePitch;
    w.line(10, {{0, c.shop_name, true}});
    w.line(45, {{0, "***测土配方施肥***", true}});
    w.line(135, {{kReceiptLeft, "客户姓名：" + c.customer_name}});
    w.line(180, {{kReceiptLeft, "土地名称：" + c.plot_name + "  土地面积：" + c.plot_area}});
    w.line(225, {{kReceiptLeft, "操作员: " + c.operator_name + "  " + c.date_time}});
    w.line(270, {{kReceiptLeft, kRule}});
    w.line(315, {{kReceiptLeft, "序号----肥料名称----单价---数量---金额--"}});
    // Added in double and rounded to single precision once, as the bill's totals row is: the
    // receipt's totals must not depend on the order of the lines, nor differ from the bill's.
    double due = 0, received = 0;
    const std::size_t name_room = (kPriceX - kReceiptLeft) / kReceiptByteWidth;
    for (int i = 1; i <= n; ++i) {
        const ReceiptBillLine& line = c.lines[static_cast<std::size_t>(i - 1)];
        const std::string amount = amount_text(line.list_price, line.weight);
        due += static_cast<float>(text_to_number(amount));
        received += static_cast<float>(
            round_half_away(text_to_number(line.sale_price) * text_to_number(line.weight), 0));
        const int y = pitch * (i + 7);
        const std::string name = std::to_string(i) + "  " + line.product;
        const std::vector<Item> figures = {{kPriceX, number_to_text(text_to_number(line.list_price))},
                                           {kBagsX, line.bag_count + "袋"},
                                           {kAmountX, amount + "元"}};
        if (receipt_byte_length(name) <= name_room) {
            std::vector<Item> items{{kReceiptLeft, name}};
            items.insert(items.end(), figures.begin(), figures.end());
            w.line(y, items);
        } else {
            w.line(y, {{kReceiptLeft, name}});
            w.add_line();
            w.line(y, figures);
        }
    }
    w.line(pitch * (n + 8), {{kReceiptLeft, kRule}});
    w.line(pitch * (n + 9), {{kDueX, "应收：" + total_to_text(due) + "元"},
                             {kReceivedX, "实收：" + total_to_text(received) + "元"}});
    w.line(pitch * (n + 11), {{0, "****" + c.shop_name + "欢迎您再次光临****", true}});
    w.line(pitch * (n + 12), {{0, "电话号码：" + c.shop_phone, true}});
    w.line(pitch * (n + 14), {{kFinalBlankX, " "}});
    return w.take();
}

}  // namespace korvelin
