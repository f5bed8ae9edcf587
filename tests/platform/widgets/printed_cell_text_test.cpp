// Fitting a cell's text into its printed cell: whole, shrunk no further than the floor, wrapped
// beyond it, and the quick one-line test that spares the page layout from measuring every cell.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <string>

#include "platform/widgets/printed_cell_text.h"

namespace korvelin::testing {
namespace {

// Tests for fit_printed_cell_text, which takes a text, a font, the room (width and height) and a
// floor point size. It returns the lines, the chosen point size and the height they need. width_of
// measures on print_measuring_device, so the test's widths are in the same units the fitting works
// in. joined glues the lines back together so each check can confirm that nothing was lost or
// reordered. The last test checks the cheap OneLineAtFloor check against the full fit.
QFont cell_font(double points) {
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPointSizeF(points);
    return font;
}

double width_of(const QString& text, const QFont& font, double points) {
    QFont sized = font;
    sized.setPointSizeF(points);
    return QFontMetricsF(sized, &print_measuring_device()).horizontalAdvance(text);
}

// No separator is added, so equality with the input means the lines are the text split in order.
QString joined(const QStringList& lines) { return lines.join(QString()); }

const QString kLongName = QStringLiteral("复合肥(15-15-15)硫酸钾型含腐植酸");
const QString kLargeAmount = QStringLiteral("1234567890123.45");

TEST(PrintedCellText, EveryTextPrintsWholeWithinTheWidthAndNotBelowTheFloor) {
    const QFont font = cell_font(9);  // 12 pixels
    const double floor = 6;           // 8 pixels
    const double own_width = width_of(kLongName, font, 9);
    // The four results a case can expect: the own size on one line, a smaller size on one line,
    // wrapped within the row height, or wrapped so tall that the row must grow.
    enum Shape { own_size_one_line, smaller_one_line, wrapped_within_height, wrapped_taller };
    const struct {
        const char* what;
        QString text;
        QSizeF room;
        Shape shape;
    } cases[] = {
        {"fits as it is", QStringLiteral("尿素"), {90, 28}, own_size_one_line},
        {"fits exactly", kLongName, {own_width, 28}, own_size_one_line},
        {"a little too wide", kLongName, {own_width * 0.85, 28}, smaller_one_line},
        {"large amount in a narrow column", kLargeAmount, {width_of(kLargeAmount, font, 9) * 0.8, 28},
         smaller_one_line},
        {"too wide even at the floor", kLongName, {90, 28}, wrapped_within_height},
        {"long amount wraps inside the number", kLargeAmount, {40, 28}, wrapped_within_height},
        {"lines at the floor taller than the row", kLongName + kLongName + kLongName, {60, 28}, wrapped_taller},
    };
    // Each case must hold the whole text, keep every line within the width, and use a size between
    // the floor (6) and the font's own 9 points.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintedCellText fit = fit_printed_cell_text(c.text, font, c.room, floor);
        EXPECT_EQ(joined(fit.lines), c.text) << "the whole text, in order";
        for (const QString& line : fit.lines)
            EXPECT_LE(width_of(line, font, fit.point_size), c.room.width()) << line.toStdString();
        EXPECT_GE(fit.point_size, floor);
        EXPECT_LE(fit.point_size, 9);
        switch (c.shape) {
            case own_size_one_line:
                EXPECT_EQ(fit.point_size, 9);
                EXPECT_EQ(fit.lines.size(), 1);
                break;
            case smaller_one_line:
                EXPECT_LT(fit.point_size, 9);
                EXPECT_EQ(fit.lines.size(), 1);
                break;
            case wrapped_within_height:
                EXPECT_GT(fit.lines.size(), 1);
                EXPECT_LE(fit.height, c.room.height());
                break;
            case wrapped_taller:
                EXPECT_GT(fit.lines.size(), 2);
                // Three long names in a 60-wide cell need more than two lines even at the floor,
                // so their height exceeds 28.
                EXPECT_EQ(fit.point_size, floor);
                EXPECT_GT(fit.height, c.room.height()) << "the row must grow";
                break;
        }
    }
}

TEST(PrintedCellText, ShrinksAsLittleAsItCanAndWrapsAsLargeAsTheHeightAllows) {
    const QFont font = cell_font(9);
    // At 85% of the own width the name cannot stay at 9 points but still fits on one line once
    // shrunk.
    const QSizeF narrow(width_of(kLongName, font, 9) * 0.85, 28);
    const PrintedCellText shrunk = fit_printed_cell_text(kLongName, font, narrow, 6);
    // At 9 points to 12 pixels, 0.75 points is one pixel. The shrunk size must be within one pixel
    // step of the largest size that fits.
    EXPECT_GT(width_of(kLongName, font, shrunk.point_size + 0.75), narrow.width()) << "one pixel larger would not fit";

    // A tall row holds the lines at the own size: no need to go down to the floor.
    const PrintedCellText tall = fit_printed_cell_text(kLongName, font, QSizeF(90, 60), 6);
    EXPECT_EQ(tall.point_size, 9);
    EXPECT_GT(tall.lines.size(), 1);
    EXPECT_LE(tall.height, 60);
}

// An amount too wide for its cell even at the floor reads as one figure on two lines only when it
// breaks at its decimal point, not somewhere among its digits.
TEST(PrintedCellText, AmountWrapsAtItsDecimalPoint) {
    // An amount with nine integer digits and eight decimals.
    const QString amount = QStringLiteral("128000000.00000000");
    const QFont font = cell_font(9);
    // The integer part is measured at the floor, so widths of +1 and +10 pixels hold it at size 6
    // but not the whole amount.
    const double integer_part = width_of(QStringLiteral("128000000"), font, 6);
    const QSizeF rooms[] = {
        {integer_part + 1, 40}, {integer_part + 1, 20}, {integer_part + 10, 20}, {integer_part + 10, 30}};
    for (const QSizeF& room : rooms) {
        SCOPED_TRACE(::testing::Message() << room.width() << " x " << room.height());
        const PrintedCellText fit = fit_printed_cell_text(amount, font, room, 6);
        ASSERT_EQ(fit.lines.size(), 2) << fit.lines.join(QLatin1Char('|')).toStdString();
        // Removing the point lets it end the first line or start the second. Either way the break
        // must fall exactly between the integer part and the decimals.
        EXPECT_EQ(QString(fit.lines[0]).remove(QLatin1Char('.')), QStringLiteral("128000000"));
        EXPECT_EQ(joined(fit.lines), amount);
    }
}

TEST(PrintedCellText, FontAlreadyBelowTheFloorKeepsItsSizeAndWraps) {
    // A 5-point font below the 6-point floor is not enlarged to the floor. It stays at 5 and wraps
    // to fit the 40-wide room.
    const PrintedCellText fit = fit_printed_cell_text(kLongName, cell_font(5), QSizeF(40, 100), 6);
    EXPECT_EQ(fit.point_size, 5);
    EXPECT_GT(fit.lines.size(), 1);
    EXPECT_EQ(joined(fit.lines), kLongName);
}

TEST(PrintedCellText, LinesBreakAtBlanksWithoutKeepingThemAtTheLineEnd) {
    const QString text = QStringLiteral("NPK compound granular fertiliser");
    const PrintedCellText fit = fit_printed_cell_text(text, cell_font(9), QSizeF(60, 80), 6);
    ASSERT_GT(fit.lines.size(), 1);
    for (const QString& line : fit.lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(line.endsWith(QLatin1Char(' ')));
    }
    // The blanks dropped at line ends would make a plain join differ, so spaces are removed before
    // the comparison.
    EXPECT_EQ(joined(fit.lines).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
}

TEST(PrintedCellText, QuickOneLineTestPassesOnlyTextsThatFitAtTheFloor) {
    const QFont font = cell_font(9);
    // The check is built once from the font and the floor and then asked about many texts.
    const OneLineAtFloor check(font, 6);
    const struct {
        const char* text;
        double width;
        bool passes;  // what a list's usual cells should get: no measuring at all
    } cases[] = {
        {"2021-12-05", 94, true},
        {"1234.5", 60, true},
        {"尿素", 60, true},
        {"", 10, true},
        {"复合肥(15-15-15)硫酸钾型含腐植酸", 94, false},
        {"1234567890123.45", 40, false},
        {"a\tb", 94, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // surely_fits takes a std::string, so each case's text is converted first.
        const std::string text = c.text;
        const bool passes = check.surely_fits(text, c.width);
        EXPECT_EQ(passes, c.passes);
        // Never wrong when it passes a text: that text is one line at the floor.
        if (passes) {
            EXPECT_LE(width_of(QString::fromStdString(text), font, 6), c.width);
            const PrintedCellText fit = fit_printed_cell_text(QString::fromStdString(text), font, QSizeF(c.width, 28), 6);
            EXPECT_EQ(fit.lines.size(), 1);
        }
    }
}

}  // namespace
}  // namespace korvelin::testing
