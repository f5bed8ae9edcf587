// The thermal printer unit: an 80 mm page as long as its texts, the 40-byte line on the roll,
// and a missing or failing printer reported.

#include <gtest/gtest.h>

#include <algorithm>

#include <QTemporaryDir>

#include "platform/widgets/printer_unit.h"
#include "support/pdf_reader.h"
#include "support/scripted_responder.h"

namespace korvelin::testing {
namespace {

// PDF coordinates are in points of 1/72 inch and an inch is 25.4 mm, so one millimetre is about
// 2.835 points and the 80 mm page is about 226.8 points wide.
constexpr double kPointsPerMillimetre = 72 / 25.4;

// Swaps in a default-printer lookup that answers with one fixed name while the scope lives, then
// puts the earlier lookup back on destruction, so a test's choice of printer cannot leak into the
// tests after it.
class PrinterLookupScope {
public:
    // The lambda captures the name by value, so it outlives the constructor argument; the lookup
    // it replaces is kept from set_default_printer_lookup's return value.
    explicit PrinterLookupScope(QString name)
        : previous_(set_default_printer_lookup([name] { return name; })) {}
    ~PrinterLookupScope() { set_default_printer_lookup(previous_); }

private:
    DefaultPrinterLookup previous_;
};

// The output goes to a PDF in a temporary folder, so no real printer is needed.
TEST(PrinterUnit, PrintsTextsOnAnEightyMillimetrePageEndingAtTheLastLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    PrinterUnit printer;
    printer.set_pdf_output(path);
    ASSERT_TRUE(printer.start_job());
    printer.set_font(QStringLiteral("黑体"), 10);
    // Forty half-width digits and then twenty full-width characters: by the 18 and 36 unit widths
    // described below, both lines come to 40 bytes.
    printer.print_text(18, 10, QStringLiteral("1234567890123456789012345678901234567890"));
    printer.print_text(18, 45, QStringLiteral("测土配方施肥测土配方施肥测土配方施肥测土"));
    printer.print_text(216, 765, QStringLiteral("末行"));
    const double height = printer.page_height_millimetres();
    ASSERT_TRUE(printer.end_job());

    const QSizeF page = pdf_page_size(path);
    EXPECT_NEAR(page.width(), 80 * kPointsPerMillimetre, 0.5);
    EXPECT_NEAR(page.height(), height * kPointsPerMillimetre, 0.5);
    // The expected height is 2 * 3 mm plus 810 units (the last text's y of 765 and 45 more), each
    // unit 72/756 mm as in the next test: 6 + 810 * 72 / 756 ≈ 83.14 mm.
    EXPECT_NEAR(height, 2 * 3 + (765 + 45) * 72.0 / 756, 0.01);
    const double right_edge = (80 - 4) * kPointsPerMillimetre;
    bool found_last = false;
    // Every word must lie between the 4 mm side margins, about 11.3 and 215.4 points, and no lower
    // than the page's height.
    for (const PdfWord& w : pdf_words(path)) {
        SCOPED_TRACE(w.text.toStdString());
        EXPECT_LE(w.x_max, right_edge);
        EXPECT_GE(w.x_min, 4 * kPointsPerMillimetre);
        EXPECT_LE(w.y_max, page.height());
        // Checks that the last line, at y 765, came out on the page at all.
        found_last = found_last || w.text == QStringLiteral("末行");
    }
    EXPECT_TRUE(found_last);
}

// Whatever face stands in for the receipt font, a half-width character takes one byte's 18 units
// and a full-width one 36: a 40-byte "=" rule or digit run from x 18 ends at 738, inside the roll.
TEST(PrinterUnit, TextsKeepToTheirBytesOnPaper) {
    struct Case {
        const char* name;
        double x;
        QString text;
        int bytes;
    };
    const Case cases[] = {
        {"equals rule", 18, QString(40, QLatin1Char('=')), 40},
        {"digit run", 18, QStringLiteral("1234567890123456789012345678901234567890"), 40},
        {"dashes after a label", 18, QStringLiteral("合计：") + QString(34, QLatin1Char('-')), 40},
        {"money at the end", 558, QStringLiteral("306.00元"), 8},
    };
    const QString fonts[] = {QStringLiteral("黑体"), QStringLiteral("宋体")};
    // The PDF's margin and scale come out a fraction of a point off the nominal millimetres.
    constexpr double kTolerance = 1;
    QTemporaryDir dir;
    for (const QString& font : fonts) {
        for (const Case& c : cases) {
            SCOPED_TRACE(font.toStdString() + " " + c.name);
            // The lambda is called at once so that a failed ASSERT ends only the current font and
            // case, not the whole loop.
            [&] {
                const QString path = dir.filePath(QStringLiteral("line.pdf"));
                PrinterUnit printer;
                printer.set_pdf_output(path);
                ASSERT_TRUE(printer.start_job());
                printer.set_font(font, 10);
                printer.print_text(c.x, 10, c.text);
                ASSERT_TRUE(printer.end_job());
                // The 72 mm between the margins is split into 756 units, about 0.270 points each.
                // The equals rule from x 18 should end at 18 + 18 * 40 = 738 units, about 11.34 +
                // 199.2 = 210.6 points.
                const double unit = (80 - 2 * 4) * kPointsPerMillimetre / 756;
                const double left = 4 * kPointsPerMillimetre;
                const double end = left + (c.x + 18 * c.bytes) * unit;
                // Any word replaces these start values; if nothing printed, x_min stays above
                // x_max and the next assertion fails.
                double x_min = 1e9, x_max = 0;
                for (const PdfWord& w : pdf_words(path)) {
                    x_min = std::min(x_min, w.x_min);
                    x_max = std::max(x_max, w.x_max);
                }
                ASSERT_LT(x_min, x_max) << "something printed";
                EXPECT_GE(x_min, left + c.x * unit - kTolerance);
                EXPECT_LE(x_max, end + kTolerance);
                // The last glyph must reach within one half-width cell (18 units, about 4.9
                // points) of the expected end, so text drawn narrower than its bytes also fails.
                EXPECT_GE(x_max, end - 18 * unit) << "the text is not squeezed together";
            }();
        }
    }
}

TEST(PrinterUnit, NoDefaultPrinterIsReportedAndNothingPrints) {
    // The lookup answers with a null QString, and the test expects this to be reported as having
    // no default printer.
    PrinterLookupScope none{QString()};
    // Collects the message boxes raised while it lives; they are read back with message_texts().
    ScriptedResponder dialogs;
    PrinterUnit printer;
    EXPECT_FALSE(printer.start_job());
    printer.print_text(18, 10, QStringLiteral("x"));
    EXPECT_FALSE(printer.end_job());
    // There is exactly one message: the failed start is reported, and neither the later print_text
    // nor end_job adds another.
    EXPECT_EQ(dialogs.message_texts(), QStringList{QStringLiteral("打印失败：没有默认打印机")});
}

TEST(PrinterUnit, PrinterThatCannotStartTheJobIsReported) {
    // With a name that matches no printer, start_job still succeeds; the failure shows only at
    // end_job, and the message quotes the name.
    PrinterLookupScope missing{QStringLiteral("不存在的打印机")};
    ScriptedResponder dialogs;
    PrinterUnit printer;
    ASSERT_TRUE(printer.start_job());
    printer.print_text(18, 10, QStringLiteral("x"));
    EXPECT_FALSE(printer.end_job());
    EXPECT_EQ(dialogs.message_texts(),
              QStringList{QStringLiteral("打印失败：打印机“不存在的打印机”无法开始打印")});
}

}  // namespace
}  // namespace korvelin::testing
