// The page-by-page preview of a long print: it opens without drawing every page, draws the pages
// that come into sight, and the grid print gives it its pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <set>

#include "platform/widgets/grid_print.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/page_preview_dialog.h"
#include "support/scripted_responder.h"

namespace korvelin::testing {
namespace {

// Shows the preview the way the program does for a long print, and records what it drew.
class PagePreviewResponder : public ScriptedResponder {
public:
    void print_preview(const PreviewRequest& request) override {
        page_count = request.page_count;
        PagePreviewDialog dialog(request);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab();
        drawn_at_opening = dialog.pages_drawn();
        dialog.show_page(request.page_count);
        dialog.grab();
        last_page_shown = dialog.current_page();
    }
    int page_count = 0;
    int drawn_at_opening = 0;
    int last_page_shown = 0;
};

TEST(PagePreview, ALongGridOpensWithOnlyTheVisiblePagesDrawn) {
    GridWidget grid;
    grid.set_column_count(4);
    grid.set_fixed_rows(1);
    grid.set_row_count(20001);
    std::vector<GridModel::Texts> texts(20000, GridModel::Texts{"1", "尿素", "40", "3"});
    grid.grid_model().replace_row_texts(1, std::move(texts));
    grid.print_settings().page_numbers = true;
    PagePreviewResponder dialogs;
    print_preview_grid(grid);
    EXPECT_GT(dialogs.page_count, kPagesPreviewedAtOnce);
    EXPECT_GE(dialogs.drawn_at_opening, 1);
    EXPECT_LE(dialogs.drawn_at_opening, 3);
    EXPECT_EQ(dialogs.last_page_shown, dialogs.page_count);
}

TEST(PagePreview, DrawsThePagesThatComeIntoSight) {
    std::set<int> drawn;
    PreviewRequest request;
    request.page_count = 5000;
    request.page_size = QSizeF(794, 1123);
    request.paint_page = [&drawn](QPainter&, int page) { drawn.insert(page); };
    PagePreviewDialog dialog(request);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(*drawn.begin(), 1);
    drawn.clear();
    dialog.show_page(2500);
    dialog.grab();
    EXPECT_TRUE(drawn.count(2500)) << drawn.size();
    EXPECT_LE(drawn.size(), 3u);
    EXPECT_EQ(dialog.current_page(), 2500);
    dialog.set_zoom(0.5);
    EXPECT_EQ(dialog.current_page(), 2500);
}

}  // namespace
}  // namespace korvelin::testing
