// The grid's A4 print, read back from the PDF the preview prints into.

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "platform/widgets/grid_print.h"
#include "platform/widgets/grid_widget.h"
#include "support/pdf_reader.h"
#include "support/scripted_responder.h"

namespace korvelin::testing {
namespace {

// A sale grid as the windows build theirs: a title row, eight shown and two hidden columns.
class GridPrintFixture : public ::testing::Test {
protected:
    // Ten columns with a title row. Columns 0 to 7 are 90 pixels wide and columns 8 and 9 are 0
    // wide, so they are hidden. The titles read 列头0 to 列头9.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        grid.resize(800, 400);
        grid.set_column_count(10);
        grid.set_fixed_rows(1);
        grid.set_row_count(1);
        for (int c = 0; c < 10; ++c) {
            grid.set_text(0, c, QStringLiteral("列头%1").arg(c));
            grid.set_column_width(c, c < 8 ? 90 : 0);
        }
    }
    // Each appended row r gets the texts 格rxc, so any printed word names its own row and column.
    void add_rows(int n) {
        for (int i = 0; i < n; ++i) {
            const int r = grid.append_row();
            for (int c = 0; c < 10; ++c) grid.set_text(r, c, QStringLiteral("格%1x%2").arg(r).arg(c));
        }
    }
    // The scripted preview is answered with the PDF path, so print_preview_grid prints into that
    // file. Exactly one preview is expected and no message box; if a message does appear, its text
    // is reported with the failure.
    QString print_to_pdf() {
        const QString path = dir.filePath(QStringLiteral("grid.pdf"));
        ScriptedResponder dialogs;
        dialogs.answer_preview(path);
        print_preview_grid(grid);
        EXPECT_EQ(dialogs.previews().size(), 1);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.last_text().toStdString();
        return path;
    }
    QTemporaryDir dir;
    GridWidget grid;
};

TEST_F(GridPrintFixture, PrintsTitleGridMergedRowAndPageNumberButNotHiddenColumns) {
    add_rows(2);
    const int merged = grid.append_row();
    // The merged row spans all eight visible columns, and its text is set in a larger font on a
    // taller row.
    grid.set_span(merged, 0, 1, 8);
    grid.set_row_height(merged, 80);
    grid.set_font_size(CellRange{merged, 0, merged, 0}, 28);
    grid.set_text(merged, 0, QStringLiteral("    用户姓名：张三    土地名称：东岗"));
    GridPrintSettings& print = grid.print_settings();
    print.title = QStringLiteral("农资店测土配方施肥");
    print.left_margin = 80;
    print.right_margin = 50;
    print.page_numbers = true;

    // Spaces are removed from the extracted text, so the merged text's padding and the spaced page
    // number "第 1 页 / 共 1 页" compare in their unspaced form.
    const QString text = pdf_text_unspaced(print_to_pdf());
    for (const QString& expected :
         {QStringLiteral("农资店测土配方施肥"), QStringLiteral("列头0"), QStringLiteral("列头7"),
          QStringLiteral("格1x0"), QStringLiteral("格2x7"), QStringLiteral("用户姓名：张三土地名称：东岗"),
          QStringLiteral("第1页/共1页")}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }
    // The hidden columns 8 and 9 print neither their title nor their cell text.
    EXPECT_FALSE(text.contains(QStringLiteral("列头8")));
    EXPECT_FALSE(text.contains(QStringLiteral("格1x9")));
}

// A printed list is read on its own: a product name or an amount cut as on screen ("复合肥(15-15-···")
// would name another product or another sum. Each text prints whole and inside its own cell.
TEST_F(GridPrintFixture, TextWiderThanItsCellPrintsWholeInsideItsCell) {
    const int row = grid.append_row();
    grid.set_alignment(CellRange{row, 3, row, 5}, Qt::AlignCenter);
    grid.set_alignment(CellRange{row, 7, row, 7}, Qt::AlignRight | Qt::AlignVCenter);
    const struct {
        int column;
        QString text;
    } cells[] = {
        {1, QStringLiteral("复合肥(15-15-15)硫酸钾型含腐植酸")},  // too wide even when shrunk: wraps
        {3, QStringLiteral("12800000000.00")},                     // too wide: shrinks
        {5, QStringLiteral("306.00000000123456789")},              // a long number: wraps
        {7, QStringLiteral("复合肥(15-15-15)")},                   // right-aligned
    };
    for (const auto& c : cells) grid.set_text(row, c.column, c.text);
    const std::vector<PdfWord> words = pdf_words(print_to_pdf());
    for (const auto& c : cells) {
        SCOPED_TRACE(c.text.toStdString());
        // The default margin is 4 mm; the columns are 90 grid pixels (1/96 inch) wide.
        const double left = 40 / 254.0 * 72 + c.column * 90 * 0.75;
        const double right = left + 90 * 0.75;
        QString printed;
        for (const PdfWord& w : words) {
            const double centre = (w.x_min + w.x_max) / 2;
            // A word belongs to the cell that holds its horizontal centre, and title words are
            // skipped. Every word must lie inside the cell's edges within half a point, and the
            // words in order must join to the whole text.
            if (centre < left || centre > right || w.text.startsWith(QStringLiteral("列头"))) continue;
            printed += w.text;
            EXPECT_GE(w.x_min, left - 0.5) << w.text.toStdString();
            EXPECT_LE(w.x_max, right + 0.5) << w.text.toStdString();
        }
        EXPECT_EQ(printed, c.text);
    }
}

TEST_F(GridPrintFixture, TextTooLongForItsRowMakesTheRowTallerAndPushesTheNextRowDown) {
    // Five lines or more at the smallest size: more than a row of 30 pixels holds.
    const QString long_text =
        QStringLiteral("复合肥(15-15-15)硫酸钾型含腐植酸大颗粒缓释长效型五十公斤装，适用于小麦玉米水稻棉花果树蔬菜等多种作物基肥追肥");
    const int row = grid.append_row();
    grid.set_text(row, 1, long_text);
    add_rows(1);
    QString printed;
    // header_bottom is the lowest edge of the title words, next_row_top the highest edge of the
    // following row's words, and top_line and lowest_line the extent of the wrapped long text.
    double header_bottom = 0, next_row_top = 1e9, top_line = 1e9, lowest_line = 0;
    for (const PdfWord& w : pdf_words(print_to_pdf())) {
        if (w.text.startsWith(QStringLiteral("列头"))) {
            header_bottom = std::max(header_bottom, w.y_max);
        } else if (w.text.startsWith(QStringLiteral("格"))) {
            next_row_top = std::min(next_row_top, w.y_min);
        } else {
            printed += w.text;
            top_line = std::min(top_line, w.y_min);
            lowest_line = std::max(lowest_line, w.y_max);
        }
    }
    EXPECT_EQ(printed, long_text);
    EXPECT_GT(top_line, header_bottom) << "the wrapped lines do not reach up into the header";
    EXPECT_LT(lowest_line, next_row_top) << "the next row is drawn below the wrapped lines, not over them";
}

TEST_F(GridPrintFixture, TitleWiderThanThePagePrintsWholeOnThePage) {
    add_rows(1);
    // A shop name that makes the title wider than the page (about 32 characters fit).
    const QString title = QStringLiteral("丰收农资连锁经营有限公司城关镇第一分店化肥农药种子门市部测土配方施肥推荐单");
    grid.print_settings().title = title;
    QString printed;
    for (const PdfWord& w : pdf_words(print_to_pdf())) {
        if (w.text.startsWith(QStringLiteral("列头")) || w.text.startsWith(QStringLiteral("格"))) continue;
        printed += w.text;
        EXPECT_GE(w.x_min, 0) << w.text.toStdString();
        EXPECT_LE(w.x_max, 595.3) << w.text.toStdString();  // A4's width in points
    }
    EXPECT_EQ(printed, title);
}

TEST_F(GridPrintFixture, LongGridRepeatsTheHeaderAndNumbersEveryPage) {
    // 120 rows must run to at least three pages. Each page must repeat the title "列头3" and show
    // its own "第n页/共N页".
    add_rows(120);
    grid.print_settings().page_numbers = true;
    const QString path = print_to_pdf();
    const int pages = pdf_page_count(path);
    ASSERT_GE(pages, 3);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdf_text(path, page);
        all += text;
        EXPECT_TRUE(text.contains(QStringLiteral("列头3")));
        EXPECT_TRUE(pdf_text_unspaced(path, page).contains(QStringLiteral("第%1页/共%2页").arg(page).arg(pages)));
    }
    for (int r = 1; r <= 120; ++r) {
        SCOPED_TRACE(r);
        // Column 1's text 格rx1 appears exactly once across all pages, so no row is lost at a page
        // break or printed twice.
        EXPECT_EQ(all.count(QStringLiteral("格%1x1").arg(r)), 1);  // every row once, none lost
    }
}

// After printing, the row count, a hidden column's text and width, the merged span and the print
// title are all as they were before.
TEST_F(GridPrintFixture, PrintingLeavesTheGridAsItWas) {
    add_rows(3);
    grid.set_span(3, 0, 1, 8);
    grid.print_settings().title = QStringLiteral("标题");
    print_to_pdf();
    EXPECT_EQ(grid.row_count(), 4);
    EXPECT_EQ(grid.text(2, 9), QStringLiteral("格2x9"));
    EXPECT_EQ(grid.column_width(8), 0);
    EXPECT_EQ(grid.column_span(3, 0), 8);
    EXPECT_EQ(grid.print_settings().title, QStringLiteral("标题"));
}

TEST(GridPrint, PrinterThatCannotStartIsReported) {
    GridWidget grid;
    grid.set_column_count(1);
    grid.set_row_count(1);
    QPrinter printer;
    // A PDF printer given no output file cannot begin. print_grid returns false, and the responder
    // records a message starting with "打印失败：".
    printer.setOutputFormat(QPrinter::PdfFormat);  // no file: nothing to print on
    ScriptedResponder dialogs;
    EXPECT_FALSE(print_grid(grid, printer));
    EXPECT_TRUE(dialogs.last_text().startsWith(QStringLiteral("打印失败："))) << dialogs.last_text().toStdString();
}

// split_rows_into_pages returns the first row of each page. With 30-high rows on a 100-high page,
// three rows fill 90 and a fourth would make 120, so page 2 starts at row 3. With 50-high rows,
// two fill exactly 100, so page 2 starts at row 2. A row taller than the page gets a page of its
// own. An empty list still gives one page, starting at row 0.
TEST(GridPrint, RowsSplitIntoPages) {
    const struct {
        std::vector<double> heights;
        double page;
        std::vector<int> firsts;
    } cases[] = {
        {{}, 100, {0}},
        {{30, 30, 30}, 100, {0}},
        {{30, 30, 30, 30}, 100, {0, 3}},
        {{50, 50, 50}, 100, {0, 2}},
        {{150, 20, 20}, 100, {0, 1}},
        {{20, 150, 20}, 100, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heights.size());
        EXPECT_EQ(split_rows_into_pages(c.heights, c.page), c.firsts);
    }
}

TEST(GridPrint, PageNumberTextFillsPageThenCount) {
    // The first %d is filled with the page and the second with the count. With a single %d only
    // the page appears, and a format with no %d comes back unchanged.
    EXPECT_EQ(page_number_text(kDefaultPageNumberFormat, 2, 17), QStringLiteral("第 2 页 / 共 17 页"));
    EXPECT_EQ(page_number_text(QStringLiteral("%d"), 3, 9), QStringLiteral("3"));
    EXPECT_EQ(page_number_text(QStringLiteral("页"), 3, 9), QStringLiteral("页"));
}

}  // namespace
}  // namespace korvelin::testing
