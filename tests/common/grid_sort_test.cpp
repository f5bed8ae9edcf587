/*
 * Tests the sorting of grid rows by the text of one column: the click handler sort_grid_by_column,
 * the direct sort_grid_rows, and take_extreme_key on a SortKeyList. The click handler keeps its
 * column and direction in state().grid_sort, which is shared by every grid in the program, so the
 * fixture resets it before and after each test. Each test fills a grid with a title row, running
 * numbers and keys, then checks the order of the data rows while leaving the title row out.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/grid_sort.h"
#include "common/program_state.h"
#include "platform/widgets/grid_widget.h"

namespace korvelin {
namespace {

// A grid with a title row and one data row per key: column 0 numbers the rows as they were put
// in, column 1 holds the key.
void fill(GridWidget& grid, const QStringList& keys) {
    // Setting the counts again on a grid that is already filled lets a test call fill a second
    // time to restore the order in which rows were put in.
    grid.set_column_count(3);
    grid.set_fixed_rows(1);
    grid.set_row_count(1 + static_cast<int>(keys.size()));
    grid.set_text(0, 0, QStringLiteral("序号"));
    grid.set_text(0, 1, QStringLiteral("键"));
    for (int i = 0; i < keys.size(); ++i) {
        grid.set_text(i + 1, 0, QString::number(i + 1));
        grid.set_text(i + 1, 1, keys[i]);
        grid.set_text(i + 1, 2, QStringLiteral("行%1").arg(i + 1));
    }
}

// Starts at fixed_rows(), so the title row is never part of a compared column.
QStringList column_texts(const GridWidget& grid, int column) {
    QStringList out;
    for (int r = grid.fixed_rows(); r < grid.row_count(); ++r) out << grid.text(r, column);
    return out;
}

class GridSort : public ::testing::Test {
protected:
    // Resetting in both places keeps one test's remembered direction from reaching the next test.
    void SetUp() override { state().grid_sort = GridSortState{}; }
    void TearDown() override { state().grid_sort = GridSortState{}; }
};

// Column 3 gets a copy of the keys, and column 5 exists but stays empty. Clicks on column 3 go
// descending (1), ascending (0), descending again; a first click on column 5 starts descending.
TEST_F(GridSort, ClicksOnOneColumnToggleAndANewColumnStartsDescending) {
    GridWidget grid;
    fill(grid, {"b", "c", "a"});
    grid.set_column_count(6);
    for (int r = 1; r < 4; ++r) grid.set_text(r, 3, grid.text(r, 1));

    const struct {
        int column;
        QStringList column_3_after;
        int direction;
    } clicks[] = {
        {3, {"c", "b", "a"}, 1},
        {3, {"a", "b", "c"}, 0},
        {3, {"c", "b", "a"}, 1},
        {5, {"c", "b", "a"}, 1},  // column 5 is empty: all keys equal, rows stay
    };
    for (const auto& click : clicks) {
        sort_grid_by_column(grid, click.column);
        EXPECT_EQ(column_texts(grid, 3), click.column_3_after) << "after a click on column " << click.column;
        EXPECT_EQ(state().grid_sort.sort_column, click.column);
        EXPECT_EQ(state().grid_sort.sort_direction, click.direction);
    }
}

// A freshly reset state does not make this first click on column 0 count as a second click, so row
// numbers 1, 2, 3 come out as 3, 2, 1.
TEST_F(GridSort, FirstClickOnColumnZeroAfterStartIsDescending) {
    GridWidget grid;
    fill(grid, {"x", "y", "z"});
    sort_grid_by_column(grid, 0);
    EXPECT_EQ(column_texts(grid, 0), (QStringList{"3", "2", "1"}));
}

TEST_F(GridSort, DirectionIsSharedBetweenGrids) {
    GridWidget records, catalogue;
    fill(records, {"1", "3", "2"});
    fill(catalogue, {"1", "3", "2"});
    sort_grid_by_column(records, 1);
    EXPECT_EQ(column_texts(records, 1), (QStringList{"3", "2", "1"}));
    // The catalogue was never sorted, yet it comes out ascending, because the remembered column 1
    // and its direction belong to the program and not to the grid.
    sort_grid_by_column(catalogue, 1);  // same column number: the remembered direction reverses
    EXPECT_EQ(column_texts(catalogue, 1), (QStringList{"1", "2", "3"}));
}

// In the byte-wise case, the key "10" is below "100", which is below "9", and all of them are
// below "abc". This is because one text in the column stops the keys from comparing as numbers.
TEST_F(GridSort, OrdersOfKeys) {
    const struct {
        const char* what;
        QStringList keys;
        QStringList descending, ascending;
    } cases[] = {
        {"numbers compare by value", {"9", "10", "100", "20", "3.5"},
         {"100", "20", "10", "9", "3.5"}, {"3.5", "9", "10", "20", "100"}},
        {"long digit strings keep every digit", {"110101199003071234", "110101199003071235", "99"},
         {"110101199003071235", "110101199003071234", "99"},
         {"99", "110101199003071234", "110101199003071235"}},
        {"an empty cell is below every number", {"2", "", "-1", "10"},
         {"10", "2", "-1", ""}, {"", "-1", "2", "10"}},
        {"blanks around a number still make a number", {" 9", "10 "}, {"10 ", " 9"}, {" 9", "10 "}},
        {"one text makes the column byte-wise", {"9", "10", "abc", "100"},
         {"abc", "9", "100", "10"}, {"10", "100", "9", "abc"}},
        {"dates compare as texts", {"2021-12-05", "2021-01-31", "2020-12-31"},
         {"2021-12-05", "2021-01-31", "2020-12-31"}, {"2020-12-31", "2021-01-31", "2021-12-05"}},
        // GBK puts 啊 (B0A1) before 中 (D6D0); their Unicode order is the other way round.
        {"Chinese compares on GBK bytes", {"中", "啊", "A", "中国"},
         {"中国", "中", "啊", "A"}, {"A", "啊", "中", "中国"}},
        {"a quote is a character like any other", {"O'Neil", "\"x\"", "O"},
         {"O'Neil", "O", "\"x\""}, {"\"x\"", "O", "O'Neil"}},
    };
    for (const auto& c : cases) {
        GridWidget grid;
        fill(grid, c.keys);
        // The ascending sort starts from the descending result, so both directions are checked on
        // already sorted rows.
        sort_grid_rows(grid, 1, kSortDescending);
        EXPECT_EQ(column_texts(grid, 1), c.descending) << c.what;
        sort_grid_rows(grid, 1, kSortAscending);
        EXPECT_EQ(column_texts(grid, 1), c.ascending) << c.what;
    }
}

TEST_F(GridSort, EqualKeysKeepTheirOrderInBothDirections) {
    GridWidget grid;
    fill(grid, {"b", "a", "b", "a", "b"});
    sort_grid_rows(grid, 1, kSortDescending);
    // The b rows (1, 3, 5) come first in descending order and the a rows (2, 4) first in ascending
    // order. Within each key, the rows keep the order they were put in.
    EXPECT_EQ(column_texts(grid, 0), (QStringList{"1", "3", "5", "2", "4"}));
    fill(grid, {"b", "a", "b", "a", "b"});
    sort_grid_rows(grid, 1, kSortAscending);
    EXPECT_EQ(column_texts(grid, 0), (QStringList{"2", "4", "1", "3", "5"}));
    fill(grid, {"5", "5.0", "4"});  // equal values written differently are equal keys
    sort_grid_rows(grid, 1, kSortDescending);
    EXPECT_EQ(column_texts(grid, 1), (QStringList{"5", "5.0", "4"}));
}

TEST_F(GridSort, WholeRowsMoveTogether) {
    GridWidget grid;
    fill(grid, {"b", "c", "a"});
    sort_grid_rows(grid, 1, kSortAscending);
    // Key a sat in row 3, so row number 3 and its text 行3 come first together.
    EXPECT_EQ(column_texts(grid, 0), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(column_texts(grid, 2), (QStringList{"行3", "行1", "行2"}));
    EXPECT_EQ(grid.text(0, 1), QStringLiteral("键"));  // the title row stays
}

TEST_F(GridSort, GridsWithoutDataRowsAreLeftAsTheyAre) {
    GridWidget title_only;
    fill(title_only, {});
    sort_grid_by_column(title_only, 1);
    EXPECT_EQ(title_only.row_count(), 1);
    EXPECT_EQ(title_only.text(0, 1), QStringLiteral("键"));

    GridWidget empty;
    sort_grid_by_column(empty, 1);
    EXPECT_EQ(empty.row_count(), 0);

    GridWidget no_columns;
    // A grid with rows but no columns keeps its row count when sorted.
    no_columns.set_row_count(3);
    sort_grid_rows(no_columns, 0, kSortDescending);
    EXPECT_EQ(no_columns.row_count(), 3);
}

TEST_F(GridSort, LooksStayWithGridPositions) {
    GridWidget grid;
    fill(grid, {"a", "c", "b"});
    // Red text on row 1 and read-only on (2, 2) stay at those grid positions after the rows move.
    // Row 3 column 0 stays without a colour, and bold stays on (3, 1).
    grid.set_text_color(CellRange{1, 0, 1, 2}, QColor(255, 0, 0));
    grid.set_font_bold(CellRange{3, 1, 3, 1}, true);
    grid.set_alignment(CellRange{0, 0, 3, 2}, Qt::AlignCenter);
    grid.set_cell_kind(CellRange{2, 2, 2, 2}, CellKind::ReadOnly);
    sort_grid_rows(grid, 1, kSortDescending);
    EXPECT_EQ(column_texts(grid, 1), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(grid.cell_style(1, 0).text_color, QColor(255, 0, 0));
    EXPECT_FALSE(grid.cell_style(3, 0).text_color.isValid());
    EXPECT_TRUE(grid.cell_style(3, 1).bold);
    EXPECT_EQ(grid.cell_style(2, 1).alignment, Qt::AlignCenter);
    EXPECT_EQ(grid.cell_style(2, 2).kind, CellKind::ReadOnly);
}

TEST_F(GridSort, TakeExtremeKeyTakesTheEarliestOfEqualKeys) {
    SortKeyList keys;
    const char* texts[] = {"b", "a", "b", "c"};
    // The keys are texts, so the list is not numeric and compares them as text. Each take removes
    // the key it returns.
    for (int i = 0; i < 4; ++i) keys.append(i, texts[i]);
    EXPECT_FALSE(keys.numeric());
    // Descending first gives c at index 3, then the first b at index 0. Ascending then gives a at
    // index 1 and the remaining b at index 2; an empty list gives -1.
    EXPECT_EQ(take_extreme_key(keys, kSortDescending), 3);
    EXPECT_EQ(take_extreme_key(keys, kSortDescending), 0);
    // Changing the order halfway still takes the earliest of equal keys.
    EXPECT_EQ(take_extreme_key(keys, kSortAscending), 1);
    EXPECT_EQ(take_extreme_key(keys, kSortAscending), 2);
    EXPECT_EQ(take_extreme_key(keys, kSortAscending), -1);
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace korvelin
