/*
 * Exercises GridWidget, whose rows are counted from the title row, while the Qt model behind its
 * view leaves out grid row 0 whenever there is at least one fixed row and shows it as the
 * horizontal header instead. With one fixed row, grid row r is model row r-1; further fixed rows
 * stay in the model but act as titles. GridFixture gives most tests a 4×4 grid with titles in row
 * 0 and the texts "r-c" below. The tests cover inserting and removing rows along with their looks,
 * per-cell styles mirrored into model roles, spans, widths and selection, editing through line and
 * drop-down editors, click signals, bulk operations on grid_model, and a grid of 100,001 rows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/widgets/grid_widget.h"
#include "support/typing.h"

namespace korvelin {
namespace {

// A grid as the windows set theirs up: one title row, then data rows.
class GridFixture : public ::testing::Test {
protected:
    // Four columns and one fixed row. Row 0 holds the titles 标题0 to 标题3, and rows 1 to 3 hold
    // "r-c", so any text names its own position.
    void SetUp() override {
        grid.resize(600, 400);
        grid.set_column_count(4);
        grid.set_fixed_rows(1);
        grid.set_row_count(4);
        for (int c = 0; c < 4; ++c) grid.set_text(0, c, QStringLiteral("标题%1").arg(c));
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 4; ++c) grid.set_text(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    }
    GridWidget grid;
};

// The model has 3 rows, the 4 grid rows less the title row. Its header shows the titles, and its
// row 0 holds grid row 1's "1-1".
TEST_F(GridFixture, TitleRowIsRowZeroAndStaysOutOfTheScrollingRows) {
    EXPECT_EQ(grid.row_count(), 4);
    EXPECT_EQ(grid.text(0, 2), QStringLiteral("标题2"));
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("标题2"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), QStringLiteral("1-1"));
}

// Cutting to one row drops the data rows but keeps the titles. append_row then returns the grid
// index 1, with empty texts.
TEST_F(GridFixture, RowCountOneKeepsOnlyTheTitles) {
    grid.set_row_count(1);
    EXPECT_EQ(grid.row_count(), 1);
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("标题0"));
    EXPECT_EQ(grid.append_row(), 1);
    EXPECT_EQ(grid.text(1, 0), QString());
}

// Inserting at row 1 moves the old row 2, red text included, down to row 3; removing row 1 moves
// it back. Indexes 7 and -1 are refused with false.
TEST_F(GridFixture, InsertAndRemoveRowsShiftTextsAndLooks) {
    grid.set_text_color(CellRange{2, 0, 2, 3}, QColor(Qt::red));
    ASSERT_TRUE(grid.insert_row(1));
    EXPECT_EQ(grid.row_count(), 5);
    EXPECT_EQ(grid.text(1, 0), QString());
    EXPECT_EQ(grid.text(3, 0), QStringLiteral("2-0"));
    EXPECT_EQ(grid.cell_style(3, 0).text_color, QColor(Qt::red));
    ASSERT_TRUE(grid.remove_row(1));
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("2-0"));
    EXPECT_TRUE(grid.remove_last_row());
    EXPECT_EQ(grid.row_count(), 3);
    EXPECT_FALSE(grid.remove_row(7));
    EXPECT_FALSE(grid.insert_row(-1));
}

// Inserting at row 0 pushes the titles to row 1, so the header shows the new empty row and the
// model holds 4 rows. Removing row 0 twice leaves the old row 1 as the header. The column width
// survives every change of header.
TEST_F(GridFixture, InsertingOrRemovingTheTitleRowMovesTheHeader) {
    grid.set_column_width(2, 77);
    ASSERT_TRUE(grid.insert_row(0));
    EXPECT_EQ(grid.text(0, 0), QString());
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("标题0"));
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    ASSERT_TRUE(grid.remove_row(0));
    ASSERT_TRUE(grid.remove_row(0));
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("1-0"));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("1-0"));
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.column_width(2), 77);
}

// With no fixed rows the header is hidden and the titles become model row 0. With two fixed rows
// the header returns and the model again leaves out only row 0. Texts and widths are kept
// throughout.
TEST_F(GridFixture, ChangingTheFixedRowsKeepsTextsAndWidths) {
    grid.set_column_width(1, 88);
    grid.set_fixed_rows(0);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 2)).toString(), QStringLiteral("标题2"));
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    grid.set_fixed_rows(2);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("1-1"));
    EXPECT_EQ(grid.column_width(1), 88);
}

// clear drops every data row, leaving row_count 1 with the titles intact.
TEST_F(GridFixture, ClearKeepsTheTitleRow) {
    grid.clear();
    EXPECT_EQ(grid.row_count(), 1);
    EXPECT_EQ(grid.text(0, 3), QStringLiteral("标题3"));
}

// Writes to a row or column beyond the grid are dropped, and the grid does not grow. A style range
// past the end is cut to rows 1 to 3 and columns 0 to 3, so row 0 keeps font size 0.
TEST_F(GridFixture, CellsOutsideTheGridAreIgnored) {
    grid.set_text(9, 0, QStringLiteral("x"));
    grid.set_text(1, 9, QStringLiteral("x"));
    grid.set_font_size(CellRange{1, 0, 99, 99}, 24);  // reaches past the end, like the windows' ranges
    EXPECT_EQ(grid.text(9, 0), QString());
    EXPECT_EQ(grid.row_count(), 4);
    EXPECT_EQ(grid.cell_style(3, 3).font_size, 24);
    EXPECT_EQ(grid.cell_style(0, 0).font_size, 0);
}

TEST_F(GridFixture, QuotesAndLongTextsAreKeptAsGiven) {
    // Quotes and a text of more than 5000 characters are stored unchanged.
    const QString odd = QStringLiteral("O'Brien \"复合肥\" ") + QString(5000, QLatin1Char('9'));
    grid.set_text(2, 1, odd);
    EXPECT_EQ(grid.text(2, 1), odd);
}

// Each setter touches only the cells of its range. A text color that was never set reads back as
// an invalid QColor.
TEST_F(GridFixture, LooksArePerCell) {
    grid.set_font_name(CellRange{1, 1, 1, 1}, QStringLiteral("微软雅黑"));
    grid.set_font_size(CellRange{1, 1, 1, 1}, 32);
    grid.set_font_bold(CellRange{1, 1, 1, 1}, true);
    grid.set_text_color(CellRange{1, 1, 1, 1}, QColor(255, 0, 0));
    grid.set_background_color(CellRange{1, 2, 1, 2}, QColor(0, 0, 255));
    grid.set_alignment(CellRange{0, 0, 3, 3}, Qt::AlignCenter);

    const CellStyle& s = grid.cell_style(1, 1);
    EXPECT_EQ(s.font_name, QStringLiteral("微软雅黑"));
    EXPECT_EQ(s.font_size, 32);
    EXPECT_TRUE(s.bold);
    EXPECT_EQ(s.text_color, QColor(255, 0, 0));
    EXPECT_FALSE(grid.cell_style(1, 2).text_color.isValid());
    EXPECT_EQ(grid.cell_style(1, 2).background_color, QColor(0, 0, 255));
    EXPECT_FALSE(grid.cell_style(2, 1).bold);
    EXPECT_EQ(grid.cell_style(3, 3).alignment, Qt::AlignCenter);

    const QFont f = grid.cell_font(1, 1);
    EXPECT_TRUE(f.bold());
    // cell_font turns the stored grid size into points through kPointsPerGridSizeUnit, so a size
    // of 32 becomes 32 × that factor.
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 32 * kPointsPerGridSizeUnit);
    EXPECT_FALSE(grid.cell_font(2, 1).bold());

    // The view is told the same.
    const QModelIndex i = grid.model()->index(0, 1);  // grid row 1
    // The cell's color and bold reach the model through ForegroundRole and FontRole. The alignment
    // of a title cell reaches it as the header's TextAlignmentRole.
    EXPECT_EQ(grid.model()->data(i, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_TRUE(grid.model()->data(i, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
}

// A 9×9 span at (2,1) is cut to the grid: rows 2 and 3, and columns 1 to 3. Setting 1×1 undoes it.
// A span belongs to its row, so a row appended after removing the merged one starts unmerged.
TEST_F(GridFixture, MergingSpansCells) {
    grid.set_span(3, 0, 1, 4);
    EXPECT_EQ(grid.column_span(3, 0), 4);
    EXPECT_EQ(grid.row_span(3, 0), 1);
    grid.set_span(2, 1, 9, 9);  // clipped to the grid
    EXPECT_EQ(grid.row_span(2, 1), 2);
    EXPECT_EQ(grid.column_span(2, 1), 3);
    grid.set_span(2, 1, 1, 1);
    EXPECT_EQ(grid.column_span(2, 1), 1);
    grid.remove_last_row();
    grid.append_row();
    EXPECT_EQ(grid.column_span(3, 0), 1);  // the merged row went with its row
}

// A width of 0 hides the column but keeps its texts, and setting a width again brings it back at
// that width.
TEST_F(GridFixture, ColumnWidthZeroHidesTheColumnButKeepsItsTexts) {
    grid.set_column_width(1, 120);
    grid.set_column_width(3, 0);
    EXPECT_EQ(grid.column_width(1), 120);
    EXPECT_EQ(grid.column_width(3), 0);
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("2-3"));
    grid.set_column_width(3, 40);
    EXPECT_EQ(grid.column_width(3), 40);
}

// The title row's height becomes the height of the horizontal header's size hint.
TEST_F(GridFixture, RowHeightsIncludingTheTitleRow) {
    grid.set_row_height(0, 60);
    grid.set_row_height(2, 44);
    EXPECT_EQ(grid.row_height(0), 60);
    EXPECT_EQ(grid.row_height(2), 44);
    EXPECT_EQ(grid.horizontalHeader()->sizeHint().height(), 60);
}

// Columns 0 and 1 are 100 pixels wide each, so x = 150 falls in column 1. title_clicked carries
// (row, column) = (0, 1).
TEST_F(GridFixture, TitleClickReportsRowAndColumn) {
    grid.set_column_width(0, 100);
    grid.set_column_width(1, 100);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicks(&grid, &GridWidget::title_clicked);
    QHeaderView* header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(150, header->height() / 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 0);
    EXPECT_EQ(clicks[0][1].toInt(), 1);
    // A title click does not select the column.
    EXPECT_TRUE(grid.selectionModel()->selectedIndexes().isEmpty());
}

// With two fixed rows, grid row 1 is model row 0 and is drawn as an ordinary table row. A click on
// it still emits title_clicked(1, 2), while a click on model row 2 (grid row 3) emits nothing.
TEST_F(GridFixture, ClickOnAFurtherFixedRowIsATitleClick) {
    grid.set_fixed_rows(2);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicks(&grid, &GridWidget::title_clicked);
    const QRect cell = grid.visualRect(grid.model()->index(0, 2));  // grid row 1
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(clicks[0][1].toInt(), 2);
    // A data cell is no title.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 0)).center());
    EXPECT_EQ(clicks.count(), 1);
}

// With nothing selected, selection_first_row falls back to the current row. select_range starting
// at the title row is cut to begin at row 1, and the current row moves to 1.
TEST_F(GridFixture, SelectionBlockAndCurrentCell) {
    EXPECT_EQ(grid.selection_first_row(), -1);
    grid.set_current_cell(2, 1);
    EXPECT_EQ(grid.current_row(), 2);
    EXPECT_EQ(grid.current_column(), 1);
    EXPECT_EQ(grid.selection_first_row(), 2);  // nothing selected: the current cell
    grid.select_range(CellRange{0, 0, 3, 2});  // the title row cannot be selected
    EXPECT_EQ(grid.selection_first_row(), 1);
    EXPECT_EQ(grid.selection_last_row(), 3);
    EXPECT_EQ(grid.selection_first_column(), 0);
    EXPECT_EQ(grid.selection_last_column(), 2);
    EXPECT_EQ(grid.current_row(), 1);
}

// Opens the editor of a cell with F2, replaces its text and presses Enter.
void type_into_cell(GridWidget& grid, int row, int column, const QString& text) {
    // A fatal ASSERT inside this void helper returns only from the helper; the calling test
    // carries on and fails at its own checks.
    grid.set_current_cell(row, column);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(text);  // keyClicks knows only Latin keys
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits Enter once it has seen the key
}

// cell_edit_started carries the row and the text before the edit, in arguments 0 and 2.
// cell_edit_committed carries row, column, text before and text after, and the grid holds the new
// text.
TEST_F(GridFixture, EditReportsTextBeforeAndAfter) {
    grid.set_editable(true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy started(&grid, &GridWidget::cell_edit_started);
    QSignalSpy committed(&grid, &GridWidget::cell_edit_committed);
    type_into_cell(grid, 2, 3, QStringLiteral("新值"));
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started[0][0].toInt(), 2);
    EXPECT_EQ(started[0][2].toString(), QStringLiteral("2-3"));
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed[0][0].toInt(), 2);
    EXPECT_EQ(committed[0][1].toInt(), 3);
    EXPECT_EQ(committed[0][2].toString(), QStringLiteral("2-3"));
    EXPECT_EQ(committed[0][3].toString(), QStringLiteral("新值"));
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("新值"));
}

// The handler runs during the commit and changes the edited cell and the last row. In the first
// edit, row 3 is itself the last row, so it is replaced by a fresh row with "合计" in column 1 and
// an empty column 2. The second edit, on row 2, gets its old "2-2" back.
TEST_F(GridFixture, CommitHandlerMayPutTheOldTextBackAndReplaceTheLastRow) {
    grid.set_editable(true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // As the catalogue does after a failed update: old text back, totals row renewed.
    QObject::connect(&grid, &GridWidget::cell_edit_committed, &grid,
                     [this](int row, int column, const QString& before, const QString&) {
                         grid.set_text(row, column, before);
                         grid.remove_last_row();
                         grid.set_text(grid.append_row(), 1, QStringLiteral("合计"));
                     });
    type_into_cell(grid, 3, 2, QStringLiteral("坏"));
    EXPECT_EQ(grid.text(3, 2), QString());
    EXPECT_EQ(grid.text(3, 1), QStringLiteral("合计"));
    type_into_cell(grid, 2, 2, QStringLiteral("坏"));
    EXPECT_EQ(grid.text(2, 2), QStringLiteral("2-2"));
}

// A cell is editable only when the grid is editable and the cell is outside the fixed columns,
// outside the title row and not ReadOnly. is_cell_editable takes grid coordinates, while the flags
// call takes model row 1, which is grid row 2.
TEST_F(GridFixture, ReadOnlyGridTitleCellsAndReadOnlyCellsDoNotEdit) {
    EXPECT_FALSE(grid.is_editable());  // a new grid is read-only
    grid.set_editable(true);
    grid.set_fixed_columns(1);
    grid.set_cell_kind(CellRange{3, 3, 3, 3}, CellKind::ReadOnly);
    EXPECT_TRUE(grid.grid_model().is_cell_editable(2, 2));
    EXPECT_FALSE(grid.grid_model().is_cell_editable(2, 0));  // fixed column
    EXPECT_FALSE(grid.grid_model().is_cell_editable(0, 2));  // title row
    EXPECT_FALSE(grid.grid_model().is_cell_editable(3, 3));
    grid.set_editable(false);
    EXPECT_FALSE(grid.grid_model().is_cell_editable(2, 2));
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 2)).testFlag(Qt::ItemIsEditable));
}

// Column 3 has no list of its own, so it uses the shared one. Column 2 is given an empty list of
// its own plus one item, so it uses only that. The editor opens with the cell's old text current.
TEST_F(GridFixture, DropDownColumnsUseTheirOwnListElseTheSharedOne) {
    grid.add_shared_choice(QStringLiteral("真"));
    grid.add_shared_choice(QStringLiteral("假"));
    grid.set_column_kind(3, CellKind::DropDown);
    grid.set_column_kind(2, CellKind::DropDown);
    grid.set_column_choices(2, {});
    grid.add_column_choice(2, QStringLiteral("复合肥"));
    EXPECT_EQ(grid.choices(3), (QStringList{QStringLiteral("真"), QStringLiteral("假")}));
    EXPECT_EQ(grid.choices(2), QStringList{QStringLiteral("复合肥")});
    EXPECT_EQ(grid.grid_model().effective_kind(1, 3), CellKind::DropDown);

    grid.set_editable(true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy committed(&grid, &GridWidget::cell_edit_committed);
    grid.set_current_cell(1, 3);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* combo = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("1-3"));  // the old text stays choosable
    const int at = combo->findText(QStringLiteral("假"));
    ASSERT_GE(at, 0);
    combo->setCurrentIndex(at);
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and it is
    // activated that commits the chosen item.
    emit combo->activated(at);
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed[0][3].toString(), QStringLiteral("假"));
    EXPECT_EQ(grid.text(1, 3), QStringLiteral("假"));
}

// The editable list of column 2 takes a typed text; the closed list of column 3 only its items.
// Everything through the keys, on the editor that has the focus.
TEST_F(GridFixture, EditableDropDownTakesATypedTextClosedOneOnlyItsItems) {
    grid.set_column_kind(2, CellKind::EditableDropDown);
    grid.set_column_choices(2, {QStringLiteral("复合肥"), QStringLiteral("尿素")});
    grid.set_column_kind(3, CellKind::DropDown);
    grid.set_column_choices(3, {QStringLiteral("真"), QStringLiteral("假")});
    grid.set_editable(true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    constexpr int kTyped = -1;  // list_steps of a case that types instead of choosing
    const struct {
        const char* what;
        int column;
        const char* typed;
        Qt::Key finish;
        int list_steps;  // with the list open (Alt+Down): Down presses before Enter
        const char* after;
    } cases[] = {
        {"new text, Enter", 2, "有机肥", Qt::Key_Return, kTyped, "有机肥"},
        {"new text, Tab", 2, "微量元素", Qt::Key_Tab, kTyped, "微量元素"},
        {"emptied, Enter", 2, "", Qt::Key_Return, kTyped, "1-2"},
        {"blanks, Tab", 2, "  ", Qt::Key_Tab, kTyped, "1-2"},
        // The list holds the cell's own text first, then the choices.
        {"listed item by the arrow keys", 2, "", Qt::Key_Return, 2, "尿素"},
        {"closed list, text typed", 3, "有机肥", Qt::Key_Return, kTyped, "1-3"},
        {"closed list, item by the arrow keys", 3, "", Qt::Key_Return, 2, "假"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case puts the known text back first, so the commit's text before is always "1-c".
        const QString before = QStringLiteral("1-%1").arg(c.column);
        grid.set_text(1, c.column, before);
        QSignalSpy committed(&grid, &GridWidget::cell_edit_committed);
        // A closed drop-down list leaves no window active.
        grid.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.set_current_cell(1, c.column);
        QTest::keyClick(&grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        EXPECT_NE(qobject_cast<QComboBox*>(editor), nullptr);
        if (!editor) continue;
        if (c.list_steps == kTyped) {
            // Only the editable list holds a line to clear with Ctrl+A and Backspace. On the
            // closed list the typed keys go straight to the combo.
            if (qobject_cast<QComboBox*>(editor)->isEditable()) {
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(editor, Qt::Key_Backspace);
            }
            testing::type_text(editor, QString::fromUtf8(c.typed));
            QTest::keyClick(editor, c.finish);
        } else {
            // Alt+Down opens the list and moves the focus to its view. The list holds the cell's
            // text, then the choices, so two Down presses from "1-2" reach 尿素 and from "1-3" reach
            // 假.
            QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
            QWidget* list = QApplication::focusWidget();
            for (int i = 0; i < c.list_steps; ++i) QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, c.finish);
        }
        QCoreApplication::processEvents();  // the editor commits Enter once it has seen the key
        // An emptied or blank text keeps the old text, and the closed list ignores typed text.
        // Even then, exactly one commit is reported, carrying the text before and after.
        EXPECT_EQ(grid.text(1, c.column), QString::fromUtf8(c.after));
        EXPECT_EQ(committed.count(), 1);
        if (committed.count() == 1) {
            EXPECT_EQ(committed[0][2].toString(), before);
            EXPECT_EQ(committed[0][3].toString(), QString::fromUtf8(c.after));
        }
        EXPECT_EQ(grid.choices(2), QStringList({"复合肥", "尿素"}));  // a typed text joins no list
        // Tab has moved on into the next cell's editor: leave it unchanged.
        if (QWidget* next = QApplication::focusWidget(); next && next != &grid) {
            QTest::keyClick(next, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }
}

// A right press on model cell (1,2) reports grid row 2, column 2. On header section 1 it reports
// row 0, column 1.
TEST_F(GridFixture, RightButtonReportsTheCell) {
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy pressed(&grid, &GridWidget::right_button_pressed);
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(1, 2)).center());
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].toInt(), 2);
    EXPECT_EQ(pressed[0][1].toInt(), 2);
    QHeaderView* header = grid.horizontalHeader();
    QTest::mousePress(header->viewport(), Qt::RightButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed[1][0].toInt(), 0);
    EXPECT_EQ(pressed[1][1].toInt(), 1);
}

// The bulk operations a long list is filled, sorted and renumbered with: texts as given, looks
// staying with the grid positions, the view told once.
TEST_F(GridFixture, AppendRowsAddsTheirTextsWithTheDefaultLook) {
    // Two rows are appended with one rowsInserted, covering model rows 3 to 4, which are grid rows
    // 4 and 5. The fifth text is dropped, the short row is padded with empty texts, and new cells
    // get the default style. An empty list adds nothing.
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    grid.append_rows({{"a", "b", "c", "d", "extra"}, {"尿素"}});
    EXPECT_EQ(grid.row_count(), 6);
    EXPECT_EQ(grid.model()->rowCount(), 5);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    EXPECT_EQ(inserted[0][2].toInt(), 4);
    EXPECT_EQ(grid.text(4, 3), QStringLiteral("d"));
    EXPECT_EQ(grid.text(4, 4), QString());  // cut to the column count
    EXPECT_EQ(grid.text(5, 0), QStringLiteral("尿素"));
    EXPECT_EQ(grid.text(5, 3), QString());  // padded
    EXPECT_EQ(grid.cell_style(5, 0), CellStyle{});
    grid.append_rows({});
    EXPECT_EQ(grid.row_count(), 6);
}

// In a grid with no rows, the first appended row becomes the title row shown in the header, and
// only the second reaches the model.
TEST_F(GridFixture, AppendRowsToAnEmptyGridFillsTheHeaderFirst) {
    grid.set_row_count(0);
    grid.append_rows({{"标题"}, {"1"}});
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("标题"));
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
}

// reorder_row_texts(1, {2,0,1}) gives row 1+i the texts of old row 1+order[i]. Row 1 takes "3-x",
// row 2 takes "1-x" and row 3 takes "2-x". Looks stay at their positions, so row 1 stays red, and
// the view gets one dataChanged.
TEST_F(GridFixture, ReorderRowTextsMovesTextsButNotLooks) {
    grid.set_text_color(CellRange{1, 0, 1, 3}, QColor(Qt::red));
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(grid.grid_model().reorder_row_texts(1, {2, 0, 1}));
    EXPECT_EQ(changed.count(), 1);
    const char* expected[] = {"3-0", "1-0", "2-0"};
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.text(r, 0), QString::fromUtf8(expected[r - 1]));
        EXPECT_EQ(grid.text(r, 3), QString::fromUtf8(expected[r - 1]).replace(QStringLiteral("-0"), QStringLiteral("-3")));
    }
    EXPECT_EQ(grid.cell_style(1, 0).text_color, QColor(Qt::red));
    EXPECT_FALSE(grid.cell_style(2, 0).text_color.isValid());
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("标题0"));
}

TEST_F(GridFixture, ReorderRowTextsRefusesWhatIsNoPermutationOfExistingRows) {
    // Refused orders: a repeated index, index 3 in a block of three, a negative index, more
    // entries than rows from row 1, and an empty order. After each, the texts are unchanged.
    const std::vector<std::vector<int>> refused{{0, 0, 1}, {0, 1, 3}, {-1, 0, 1}, {0, 1, 2, 3}, {}};
    for (const std::vector<int>& order : refused) {
        SCOPED_TRACE(order.size());
        EXPECT_FALSE(grid.grid_model().reorder_row_texts(1, order));
        EXPECT_EQ(grid.text(1, 0), QStringLiteral("1-0"));
        EXPECT_EQ(grid.text(3, 0), QStringLiteral("3-0"));
    }
    // Starting at row 2, three entries would need rows 2 to 4, but the last row is 3.
    EXPECT_FALSE(grid.grid_model().reorder_row_texts(2, {0, 1, 2}));  // runs past the last row
}

TEST_F(GridFixture, SetColumnTextsWritesOneColumnAsFarAsTheGridReaches) {
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    // Writes column 1 from row 2 down: "x" to row 2 and "y" to row 3, while "beyond" has no row
    // and is dropped. The grid does not grow, and the view gets one dataChanged.
    grid.grid_model().set_column_texts(1, 2, {"x", "y", "beyond"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("1-1"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.text(3, 1), QStringLiteral("y"));
    EXPECT_EQ(grid.text(3, 2), QStringLiteral("3-2"));
    EXPECT_EQ(grid.row_count(), 4);
    // Column 9 lies outside the grid, so nothing is written.
    grid.grid_model().set_column_texts(9, 1, {"nowhere"});
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("1-0"));
}

TEST(GridWidgetSize, HundredThousandRowsOfSeventeenColumns) {
    GridWidget grid;
    grid.set_column_count(17);
    grid.set_fixed_rows(1);
    // One title row plus 100,000 data rows. Each cell's text r*17+c is unique, so a misplaced text
    // would show.
    constexpr int kRows = 100001;
    grid.set_row_count(kRows);
    for (int r = 1; r < kRows; ++r)
        for (int c = 0; c < 17; ++c) grid.set_text(r, c, QString::number(r * 17 + c));
    // The range reaches one row past the last and is cut to the grid. Column 16 lies outside it
    // and keeps no color.
    grid.set_text_color(CellRange{1, 1, kRows, 15}, QColor(0, 0, 255));
    EXPECT_EQ(grid.row_count(), kRows);
    EXPECT_EQ(grid.model()->rowCount(), kRows - 1);
    EXPECT_EQ(grid.text(kRows - 1, 16), QString::number((kRows - 1) * 17 + 16));
    EXPECT_EQ(grid.text(54321, 7), QString::number(54321 * 17 + 7));
    EXPECT_EQ(grid.cell_style(kRows - 1, 15).text_color, QColor(0, 0, 255));
    EXPECT_FALSE(grid.cell_style(kRows - 1, 16).text_color.isValid());
}

TEST(GridWidgetSize, NoFixedRowsMeansNoHeader) {
    GridWidget grid;
    grid.set_column_count(2);
    grid.set_row_count(2);
    grid.set_text(0, 0, QStringLiteral("a"));
    // With no fixed rows, both rows are in the model and the header is hidden. One fixed row moves
    // row 0 into the header and keeps its text.
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    grid.set_fixed_rows(1);
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("a"));
}

}  // namespace
}  // namespace korvelin
