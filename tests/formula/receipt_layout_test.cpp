// The thermal receipt's texts and positions, without a printer.

#include <gtest/gtest.h>

#include <algorithm>

#include "formula/receipt_layout.h"

namespace korvelin {

void PrintTo(const ReceiptText& t, std::ostream* os) { *os << "{" << t.x << ", " << t.y << ", \"" << t.text << "\"}"; }

namespace {

ReceiptContent three_line_bill() {
    ReceiptContent c;
    c.shop_name = "丰收农资";               // 8 bytes
    c.shop_phone = "0371-6666888";          // 12 bytes
    c.customer_name = "张三";
    c.plot_name = "东岗";
    c.plot_area = "5";
    c.operator_name = "李四";
    c.date_time = "2021年12月5日14时3分9秒";
    c.lines = {{"尿素", "2.50", "2.4", "80", "2"},
               {"氯化钾", "3", "3", "50", "1"},
               {"磷酸二铵", "4.25", "4", "25", "0.5"}};
    return c;
}

const ReceiptText* find_text(const std::vector<ReceiptText>& texts, const std::string& text) {
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const ReceiptText& t) { return t.text == text; });
    return it == texts.end() ? nullptr : &*it;
}

void expect_on_the_roll(const std::vector<ReceiptText>& texts) {
    for (const ReceiptText& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_GE(t.x, kReceiptLeft);
        EXPECT_LE(t.x + kReceiptByteWidth * static_cast<int>(receipt_byte_length(t.text)), kReceiptRight);
    }
}

TEST(ReceiptLayout, ThreeLineBillStandsWhereTheShopsReceiptHasIt) {
    const std::vector<ReceiptText> texts = layout_thermal_receipt(three_line_bill());
    const std::vector<ReceiptText> expected = {
        {306, 10, "丰收农资"},
        {216, 45, "***测土配方施肥***"},
        {18, 135, "客户姓名：张三"},
        {18, 180, "土地名称：东岗  土地面积：5"},
        {18, 225, "操作员: 李四  2021年12月5日14时3分9秒"},
        {18, 270, std::string(40, '=')},
        {18, 315, "序号----肥料名称----单价---数量---金额--"},
        {18, 360, "1  尿素"}, {360, 360, "2.5"}, {466, 360, "2袋"}, {592, 360, "200元"},
        {18, 405, "2  氯化钾"}, {360, 405, "3"}, {466, 405, "1袋"}, {592, 405, "150元"},
        {18, 450, "3  磷酸二铵"}, {360, 450, "4.25"}, {466, 450, "0.5袋"}, {592, 450, "106元"},
        {18, 495, std::string(40, '=')},
        {48, 540, "应收：456元"}, {360, 540, "实收：442元"},
        {108, 630, "****丰收农资欢迎您再次光临****"},
        {180, 675, "电话号码：0371-6666888"},
        {216, 765, " "},
    };
    EXPECT_EQ(texts, expected);
}

TEST(ReceiptLayout, CentredXAndByteLengths) {
    const struct {
        std::string text;
        std::size_t bytes;
        int centred_x;
    } cases[] = {
        {"", 0, 378},
        {"丰收农资", 8, 306},
        {std::string(40, 'a'), 40, 18},
        {"a中b", 4, 342},
        {"😀", 2, 360},      // GBK lacks it: two bytes
        {"¥", 2, 360},       // half-width yen, not in GBK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(receipt_byte_length(c.text), c.bytes);
        EXPECT_EQ(centre_receipt_line(c.text), c.centred_x);
    }
}

TEST(ReceiptLayout, WrappingNeverSplitsACharacter) {
    const struct {
        std::string text;
        std::size_t max_bytes;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", 5, {""}},
        {"abcdef", 3, {"abc", "def"}},
        {"a中文字", 4, {"a中", "文字"}},
        {"中文", 1, {"中", "文"}},  // a piece holds at least one character
        // A number goes to the next line whole: cut inside, its digits would read as two numbers.
        {"0分24秒", 4, {"0分", "24秒"}},
        {"ab12345", 4, {"ab12", "345"}},  // a number longer than a line is cut where the line ends
        {"12345", 3, {"123", "45"}},
        {"价格12.5元", 7, {"价格", "12.5元"}},  // a decimal point between digits belongs to the number
        {"共12.", 4, {"共12", "."}},         // a point that ends the text does not
        {"a1 234", 4, {"a1 ", "234"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrap_receipt_text(c.text, c.max_bytes), c.pieces);
    }
}

TEST(ReceiptLayout, LongPlotAndProductNamesWrapWithinTheRollAndPushTheRestDown) {
    ReceiptContent c = three_line_bill();
    c.plot_name = "河南省郑州市中牟县东岗村第三村民小组北地";  // the plot line is 66 bytes
    c.lines[1].product = "高塔硫酸钾型复合肥(15-15-15)";            // too long for its column
    const std::vector<ReceiptText> texts = layout_thermal_receipt(c);
    expect_on_the_roll(texts);
    // The plot line takes two lines: everything below it moves down by 45.
    EXPECT_EQ(find_text(texts, "客户姓名：张三")->y, 135);
    const ReceiptText* operator_line = find_text(texts, "操作员: 李四  2021年12月5日14时3分9秒");
    ASSERT_NE(operator_line, nullptr);
    EXPECT_EQ(operator_line->y, 225 + 45);
    EXPECT_EQ(find_text(texts, "1  尿素")->y, 360 + 45);
    // The long product has its own line; its figures follow on the next.
    const ReceiptText* product = find_text(texts, "2  高塔硫酸钾型复合肥(15-15-15)");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->y, 405 + 45);
    EXPECT_EQ(find_text(texts, "150元")->y, 405 + 90);
    EXPECT_EQ(find_text(texts, "3  磷酸二铵")->y, 450 + 90);
    EXPECT_EQ(find_text(texts, " ")->y, 765 + 90);
}

TEST(ReceiptLayout, TotalsDoNotDependOnTheOrderOfTheLines) {
    // Added line by line in single precision, the 200 small amounts vanish after the large one
    // but count before it.
    for (const bool large_first : {true, false}) {
        SCOPED_TRACE(large_first ? "large line first" : "large line last");
        ReceiptContent c = three_line_bill();
        c.lines.assign(200, {"尿素", "1", "1", "1", "1"});
        const ReceiptBillLine large{"氯化钾", "16777216", "16777216", "1", "1"};
        c.lines.insert(large_first ? c.lines.begin() : c.lines.end(), large);
        const std::vector<ReceiptText> texts = layout_thermal_receipt(c);
        EXPECT_NE(find_text(texts, "应收：1.67774e+07元"), nullptr);
        EXPECT_NE(find_text(texts, "实收：1.67774e+07元"), nullptr);
    }
}

TEST(ReceiptLayout, LongCentredTextIsCentredLineByLine) {
    ReceiptContent c = three_line_bill();
    c.shop_name = "河南省郑州市中牟县丰收农业生产资料有限公司";  // 42 bytes
    const std::vector<ReceiptText> texts = layout_thermal_receipt(c);
    expect_on_the_roll(texts);
    EXPECT_EQ(texts[0], (ReceiptText{18, 10, "河南省郑州市中牟县丰收农业生产资料有限公"}));
    EXPECT_EQ(texts[1], (ReceiptText{360, 55, "司"}));
    EXPECT_EQ(texts[2].y, 90);  // the heading moves down by one line
}

TEST(ReceiptLayout, DirectSaleWithoutAPlotPrintsTheLabelsAlone) {
    ReceiptContent c = three_line_bill();
    c.plot_name.clear();
    c.plot_area.clear();
    EXPECT_NE(find_text(layout_thermal_receipt(c), "土地名称：  土地面积："), nullptr);
}

TEST(ReceiptLayout, OperatorLineWrapsBeforeTheSecondsNotInsideThem) {
    ReceiptContent c = three_line_bill();
    c.operator_name = "欧阳大明";
    c.date_time = "2021年12月5日14时30分24秒";  // 43 bytes: the 40th is the 2 of 24
    const std::vector<ReceiptText> texts = layout_thermal_receipt(c);
    expect_on_the_roll(texts);
    EXPECT_NE(find_text(texts, "操作员: 欧阳大明  2021年12月5日14时30分"), nullptr);
    const ReceiptText* seconds = find_text(texts, "24秒");
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(seconds->x, kReceiptLeft);
    EXPECT_EQ(seconds->y, 225 + 45);
}

}  // namespace
}  // namespace korvelin
