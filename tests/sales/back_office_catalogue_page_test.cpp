// The catalogue page: fill, low stock, in-place edits, minimum stock, delete, sort, export.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "back_office_fixture.h"
#include "sales/back_office_catalogue_page.h"
#include "support/printed_text.h"
#include "support/typing.h"
#include "support/xlsx_contents.h"

namespace korvelin::testing {
namespace {

// The text colours the page gives a product row: red when stock is at or below the minimum, blue
// otherwise.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// SetUp empties 肥料 and adds three products with stocks of 5, 5.5 and 4, which total 14.5; the page
// shows a minimum of 5.
class CataloguePageTest : public BackOfficeTest {
protected:
    void SetUp() override {
        BackOfficeTest::SetUp();
        ASSERT_TRUE(db.execute(QStringLiteral("delete from 肥料")));
        add_product("尿素", "氮肥品种", "46", "0", "0", "2.5", "40", "5", "真");
        add_product("硫酸钾", "钾肥品种", "0", "0", "50", "4", "50", "5.5", "真");
        add_product("氯化钾", "钾肥品种", "0", "0", "60", "3.2", "50", "4", "假");
    }
    // Every value is bound as a string to its placeholder, in field order. An ASSERT here ends
    // only this helper, so the test carries on after a failed insert, with the database error
    // printed.
    void add_product(const char* name, const char* category, const char* n, const char* p, const char* k,
                     const char* price, const char* package, const char* stock, const char* whole) {
        ASSERT_TRUE(db.execute(QStringLiteral("insert into 肥料 (名称,类别,N1,P1,K1,Price,bzh,kucun,zhengbzh) "
                                              "values (?,?,?,?,?,?,?,?,?)"),
                               {name, category, n, p, k, price, package, stock, whole}))
            << db.last_error().toStdString();
    }
    void show_catalogue() {
        open_back_office();
        window->choose_navigator_item(navigator_catalogue);
    }
    // Row 0 holds the titles and the last row holds the totals, so only rows 1 to row_count() - 2
    // are searched; the result is -1 when no row has that name in column 1.
    int row_of(const QString& name) {
        const GridWidget& grid = catalogue_grid();
        for (int r = 1; r < grid.row_count() - 1; ++r)
            if (grid.text(r, 1) == name) return r;
        return -1;
    }
    // An in-place edit as the grid reports it once the editor has closed.
    void edit(int row, int column, const QString& text) {
        // The new text is set first and the commit signal is then emitted with the old and new
        // text. The page's handler therefore sees the grid as after a real edit, and may keep the
        // text or put the old text back.
        GridWidget& grid = catalogue_grid();
        const QString before = grid.text(row, column);
        grid.set_text(row, column, text);
        emit grid.cell_edit_committed(row, column, before, text);
    }
    QString stored(const QString& field, const QString& name) {
        // The field name is pasted into the SQL; the product name is bound as a parameter.
        return value(QStringLiteral("select ") + field + QStringLiteral(" from 肥料 where 名称=?"), {name});
    }
};

TEST_F(CataloguePageTest, ListsEveryProductByCategoryWithLowStockInRed) {
    show_catalogue();
    const GridWidget& grid = catalogue_grid();
    EXPECT_EQ(window->control<QLabel>(QStringLiteral("透明标签_表名"))->text(), "【肥料管理】");
    ASSERT_EQ(grid.row_count(), 5);
    // Column 0 numbers the rows, and column 9 holds the database id, hidden by a width of 0. The
    // values 46, 40 and 5 are shown with four decimals, while the price appears as stored.
    EXPECT_EQ(row_texts(grid, row_of("尿素"), 10),
              QStringList({"1", "尿素", "氮肥品种", "46.0000", "0.0000", "0.0000", "2.5", "40.0000", "5.0000",
                           value("select id from 肥料 where 名称='尿素'"), "真"}));
    EXPECT_EQ(grid.text(4, 1), "合计");
    // The stock total is 5 + 5.5 + 4 = 14.5.
    EXPECT_EQ(grid.text(4, 8), "14.5");
    // Stock at or below the minimum (5) is red: 5 and 4 are, 5.5 is not.
    EXPECT_EQ(grid.cell_style(row_of("尿素"), 1).text_color, kRed);
    EXPECT_EQ(grid.cell_style(row_of("氯化钾"), 10).text_color, kRed);
    EXPECT_EQ(grid.cell_style(row_of("硫酸钾"), 1).text_color, kBlue);
    EXPECT_EQ(window->control<QLineEdit>(QStringLiteral("编辑框_最小库存"))->text(), "5");
    // The category list offers each category in use once; the whole-package list offers only 真 and
    // 假.
    EXPECT_EQ(grid.choices(2), QStringList({"氮肥品种", "钾肥品种"}));
    EXPECT_EQ(grid.choices(10), QStringList({"真", "假"}));
    EXPECT_TRUE(grid.is_editable());
    EXPECT_EQ(grid.column_width(9), 0);
}

TEST_F(CataloguePageTest, LowStockFollowsItsProductAfterASort) {
    show_catalogue();
    GridWidget& grid = catalogue_grid();
    // Stocks of 5.5, 5 and 4 sort to 硫酸钾, 尿素, 氯化钾. The row numbers are given out afresh, and each
    // colour stays with its product.
    emit grid.title_clicked(0, 8);  // stock, descending
    EXPECT_EQ(column_texts(grid, 1), QStringList({"硫酸钾", "尿素", "氯化钾"}));
    EXPECT_EQ(column_texts(grid, 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(grid.cell_style(1, 1).text_color, kBlue);
    EXPECT_EQ(grid.cell_style(2, 1).text_color, kRed);
    EXPECT_EQ(grid.cell_style(3, 1).text_color, kRed);
    EXPECT_EQ(grid.text(4, 1), "合计");
    // After the sort, the totals row stays last and stays red.
    EXPECT_EQ(grid.cell_style(4, 1).text_color, kRed);
}

TEST_F(CataloguePageTest, InPlaceEditsTakeOnlyValidValues) {
    add_product("复合肥", "三元肥品种", "15", "15", "15", "3", "40", "10", "真");
    add_product("复合肥", "三元肥品种", "15", "15", "15", "3", "40", "10", "真");  // an old double
    show_catalogue();
    struct Case {
        const char* product;
        int column;
        const char* typed;
        bool accepted;
        const char* field;
        const char* stored;  // what the database holds afterwards
    };
    // The cases run in order on the same rows, so a refused value leaves the last accepted one:
    // the price stays 2.8 after -1 and 2..8. Refused are a fractional N1, a package of 0, an empty
    // stock, 是, a blank name, and the name of another product even with a leading space.
    const Case cases[] = {
        {"尿素", 6, " 2.8 ", true, "Price", "2.8"},
        {"尿素", 6, "-1", false, "Price", "2.8"},
        {"尿素", 6, "2..8", false, "Price", "2.8"},
        {"尿素", 3, "100", true, "N1", "100"},
        {"尿素", 3, "100.5", false, "N1", "100"},
        {"尿素", 7, "0", false, "bzh", "40"},
        {"尿素", 7, "25", true, "bzh", "25"},
        {"尿素", 8, "", false, "kucun", "5"},
        {"尿素", 8, "12", true, "kucun", "12"},
        {"尿素", 10, "是", false, "zhengbzh", "真"},
        {"尿素", 10, "假", true, "zhengbzh", "假"},
        {"尿素", 2, "其他", true, "类别", "其他"},
        {"尿素", 1, "  ", false, "名称", "尿素"},
        {"尿素", 1, " 硫酸钾", false, "名称", "尿素"},
        {"硫酸钾", 1, "硫酸钾(50%)", true, "名称", "硫酸钾(50%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + c.typed);
        dialogs.clear_records();
        const int row = row_of(QString::fromUtf8(c.product));
        EXPECT_GT(row, 0);
        // A missing product fails its own case but lets the other cases run.
        if (row <= 0) continue;
        const QString before = catalogue_grid().text(row, c.column);
        edit(row, c.column, QString::fromUtf8(c.typed));
        EXPECT_EQ(dialogs.message_texts(), c.accepted ? QStringList() : QStringList{"修改失败。"});
        // An accepted cell keeps the text exactly as typed, spaces included; a refused one gets
        // its earlier text back.
        EXPECT_EQ(catalogue_grid().text(row, c.column), c.accepted ? QString::fromUtf8(c.typed) : before);
        // After an accepted rename, the row is looked up in the database by its new name.
        const QString name = c.column == 1 && c.accepted ? QString::fromUtf8(c.stored) : QString::fromUtf8(c.product);
        const QString now = stored(QString::fromUtf8(c.field), name);
        // Columns 3 to 8 hold numbers, so they are compared as numbers within 1e-5 rather than as
        // text.
        if (c.column >= 3 && c.column <= 8)
            EXPECT_NEAR(now.toDouble(), QString::fromUtf8(c.stored).toDouble(), 1e-5);
        else
            EXPECT_EQ(now, QString::fromUtf8(c.stored));
    }
    // The total follows a changed stock; the totals row itself is not editable.
    const GridWidget& grid = catalogue_grid();
    // The stocks after the edits are 12 + 5.5 + 4 + 10 + 10 = 41.5.
    EXPECT_EQ(grid.text(grid.row_count() - 1, 8), "41.5");
    EXPECT_FALSE(grid.grid_model().is_cell_editable(grid.row_count() - 1, 8));
    // The hidden id column of a product row is not editable either.
    EXPECT_FALSE(grid.grid_model().is_cell_editable(1, 9));
    // Rows that already share a name keep other fields editable.
    dialogs.clear_records();
    const int double_row = row_of("复合肥");
    // An edit to the stock of one of the two rows named 复合肥 is not refused because of the shared
    // name.
    edit(double_row, 8, "7");
    EXPECT_TRUE(dialogs.message_texts().isEmpty());
}

// The stock total is the sum of the rows whatever their order (see the records page).
TEST_F(CataloguePageTest, StockTotalDoesNotDependOnTheOrderOfTheRows) {
    ASSERT_TRUE(db.execute(QStringLiteral("delete from 肥料")));
    // One large stock and sixty stocks of 1 give 16777216 + 60 = 16777276.
    add_product("大户", "A", "0", "0", "0", "1", "40", "16777216", "假");
    for (int i = 0; i < 60; ++i)
        add_product(QStringLiteral("小户%1").arg(i).toUtf8().constData(), "B", "0", "0", "0", "1", "40", "1", "假");
    show_catalogue();
    GridWidget& grid = catalogue_grid();
    auto shown_total = [&grid] { return grid.text(grid.row_count() - 1, 8); };
    EXPECT_EQ(shown_total(), "1.67773e+07");  // 16777276, to 6 significant digits
    QHeaderView* header = grid.horizontalHeader();
    // The click lands in the middle of column 8's header section. Each click reorders the rows by
    // stock, first descending and then ascending, and the shown total must stay the same.
    const QPoint title(header->sectionViewportPosition(8) + header->sectionSize(8) / 2, header->height() / 2);
    for (const char* order : {"descending", "ascending"}) {
        SCOPED_TRACE(order);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        EXPECT_EQ(shown_total(), "1.67773e+07");
    }
}

TEST_F(CataloguePageTest, MinimumStockIsSavedIntoEveryMatchingSettingRow) {
    // A settings row whose name has a space inside. Matching ignores spaces, so this row and the
    // one already present both receive 8.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into 标记 (名称,内容) values ('最小 库存','1')")));
    show_catalogue();
    auto* box = window->control<QLineEdit>(QStringLiteral("编辑框_最小库存"));
    box->setText(QStringLiteral("8"));
    QTest::mouseClick(window->control<QPushButton>(QStringLiteral("按钮_最小库存")), Qt::LeftButton);
    EXPECT_EQ(dialogs.message_texts(), QStringList{"设置成功！"});
    // The page's settings state takes the new minimum at once.
    EXPECT_EQ(state().settings.minimum_stock, 8);
    EXPECT_EQ(value(QStringLiteral("select group_concat(内容) from 标记 where replace(名称,' ','')='最小库存'")),
              "8,8");
    // The colours change at the next fill.
    EXPECT_EQ(catalogue_grid().cell_style(row_of("硫酸钾"), 1).text_color, kBlue);
    window->fill_catalogue_grid();
    // After the fill, 硫酸钾's stock of 5.5 is at or below 8, so it turns red.
    EXPECT_EQ(catalogue_grid().cell_style(row_of("硫酸钾"), 1).text_color, kRed);

    // No row yet: one is added.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from 标记 where replace(名称,' ','')='最小库存'")));
    box->setText(QStringLiteral("3"));
    window->catalogue_page().save_minimum_stock();
    // The added row is named without the space and holds 3.
    EXPECT_EQ(value(QStringLiteral("select 内容 from 标记 where 名称='最小库存'")), "3");
}

// An empty box is the minimum 0; a text that is no number is refused and changes nothing.
TEST_F(CataloguePageTest, MinimumStockFromAnEmptyBoxIsZero) {
    show_catalogue();
    auto* box = window->control<QLineEdit>(QStringLiteral("编辑框_最小库存"));
    auto* set = window->control<QPushButton>(QStringLiteral("按钮_最小库存"));
    const QString stored_minimum = QStringLiteral("select 内容 from 标记 where 名称='最小库存'");
    box->clear();
    // An empty box saves 0 both to the state and to the table, and the next fill shows 0 in the
    // box.
    QTest::mouseClick(set, Qt::LeftButton);
    EXPECT_EQ(dialogs.message_texts(), QStringList{"设置成功！"});
    EXPECT_EQ(state().settings.minimum_stock, 0);
    EXPECT_EQ(value(stored_minimum), "0");
    window->fill_catalogue_grid();
    EXPECT_EQ(box->text(), "0");
    EXPECT_EQ(catalogue_grid().cell_style(row_of("氯化钾"), 1).text_color, kBlue);  // stock 4 is above 0

    dialogs.clear_records();
    box->clear();
    // The text is typed key by key. "5-3" is not a number, so the earlier 0 stays in both the
    // state and the table.
    QTest::keyClicks(box, "5-3");
    QTest::mouseClick(set, Qt::LeftButton);
    EXPECT_EQ(dialogs.message_texts(), QStringList{"输入信息不全！"});
    EXPECT_EQ(state().settings.minimum_stock, 0);
    EXPECT_EQ(value(stored_minimum), "0");
}

TEST_F(CataloguePageTest, DeleteRemovesTheSelectedProducts) {
    show_catalogue();
    GridWidget& grid = catalogue_grid();
    // The range runs from row 1 down to the totals row, but the confirmation counts only the three
    // products.
    grid.select_range(CellRange{1, 1, grid.row_count() - 1, 1});  // all three and the totals row
    // The next confirmation is answered yes.
    confirm_answers.push_back(confirm_yes);
    QTest::mouseClick(window->control<QPushButton>(QStringLiteral("按钮_删除肥料")), Qt::LeftButton);
    EXPECT_EQ(confirms, QStringList{"确定要删除选择的【3】个肥料的资料？"});
    EXPECT_EQ(notices, QStringList{"删除成功！"});
    EXPECT_EQ(count("肥料"), 0);
    // Only the title row and the totals row are left.
    EXPECT_EQ(grid.row_count(), 2);

    grid.clearSelection();
    // Called directly with nothing selected, it gives only the notice asking for a selection.
    window->catalogue_page().delete_catalogue_rows();
    EXPECT_EQ(notices.last(), "请先选择要删除的资料！");
}

TEST_F(CataloguePageTest, ExportWritesColumnsUpToTheStock) {
    show_catalogue();
    const QString path = QDir(folder.path()).filePath(QStringLiteral("清单.xlsx"));
    // The save dialog is answered with this path, and the name it first offered is recorded.
    dialogs.answer_file(path);
    QTest::mouseClick(window->control<QPushButton>(QStringLiteral("按钮_导出1")), Qt::LeftButton);
    EXPECT_EQ(dialogs.files().at(0).initial_name, "肥料品种清单(2021年12月5日).xlsx");
    EXPECT_EQ(notices, QStringList{"导出成功!\r\n表格保存在" + path});
    const XlsxContents book = read_xlsx(path);
    ASSERT_TRUE(book.ok);
    // The exported rows run through row 5: the title row, the three products and the totals row,
    // which carries the stock total 14.5 as the grid shows it.
    EXPECT_EQ(book.last_row, 4);
    EXPECT_EQ(book.last_column, 8);  // a .. i
    EXPECT_EQ(book.text("b1"), "产品名称");
    EXPECT_EQ(book.text("i5"), "14.5");
    // "@" is the spreadsheet text format, so product names are stored as text.
    EXPECT_EQ(book.cell("b2")->format, "@");
}

// On screen a cell too narrow for its text ends in "…"; the printed list is read on its own, so
// every product name and figure prints whole.
TEST_F(CataloguePageTest, ListPrintShowsALongProductNameAndLargeFiguresWhole) {
    const QString name = QStringLiteral("复合肥(15-15-15)硫酸钾型含腐植酸大颗粒缓释长效型五十公斤装");
    // A name far wider than its column, with a price and a stock of seven and eight digits.
    add_product(name.toUtf8().constData(), "三元肥品种", "15", "15", "15", "1234567.5", "40", "98765432", "真");
    show_catalogue();
    // Clicks the print button and collects the text the printout carries.
    const QString text = text_printed_by(window->control<QPushButton>(QStringLiteral("按钮_打印1")), dialogs);
    const GridWidget& grid = catalogue_grid();
    const int row = row_of(name);
    ASSERT_GT(row, 0);
    for (int column = 1; column < grid.column_count(); ++column) {
        // Hidden columns, such as the id column with width 0, are not expected in print.
        if (grid.column_width(column) == 0) continue;
        const QString cell = grid.text(row, column);
        SCOPED_TRACE(cell.toStdString());
        EXPECT_TRUE(text.contains(cell)) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
}

// The 产品类别 list takes a typed category as a new one, through the update of every cell; the
// 整件销售 list offers 真 and 假 alone. All by keys on the grid's editor, as an administrator.
TEST_F(CataloguePageTest, CategoryCellTakesANewCategoryWholePackageCellOnlyItsItems) {
    show_catalogue();
    GridWidget& grid = catalogue_grid();
    const struct {
        const char* what;
        int column;
        const char* field;
        bool typed;         // else the item is chosen in the opened list
        const char* text;   // typed, or the item to choose
        Qt::Key finish;
        const char* after;  // the cell and the stored field afterwards
    } cases[] = {
        {"new category, Enter", 2, "类别", true, "有机肥", Qt::Key_Return, "有机肥"},
        {"new category, Tab", 2, "类别", true, "叶面肥", Qt::Key_Tab, "叶面肥"},
        {"listed category", 2, "类别", false, "钾肥品种", Qt::Key_Return, "钾肥品种"},
        {"emptied", 2, "类别", true, "", Qt::Key_Return, "钾肥品种"},
        {"整件销售, text typed", 10, "zhengbzh", true, "是", Qt::Key_Return, "真"},
        {"整件销售, listed item", 10, "zhengbzh", false, "假", Qt::Key_Return, "假"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear_records();
        notices.clear();
        const int row = row_of(QStringLiteral("尿素"));
        // Key events need the window active and the grid focused. F2 then opens the cell's editor,
        // which takes focus.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        grid.setFocus();
        grid.set_current_cell(row, c.column);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr);
        if (!editor) continue;
        if (c.typed) {
            // Clears the editor's text first, but only when the editor can be typed into.
            if (editor->isEditable()) {
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(editor, Qt::Key_Backspace);
            }
            type_text(editor, QString::fromUtf8(c.text));
            QTest::keyClick(editor, c.finish);
        } else {
            // Alt+Down opens the drop-down list, which takes focus. Down is then pressed at most
            // ten times, until the wanted item is current.
            QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
            auto* list = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
            EXPECT_NE(list, nullptr);
            for (int presses = 0; list && presses < 10 && list->currentIndex().data().toString() != c.text; ++presses)
                QTest::keyClick(list, Qt::Key_Down);
            // The key goes to whatever has focus now, which is the open list.
            QTest::keyClick(QApplication::focusWidget(), c.finish);
        }
        QCoreApplication::processEvents();  // the editor commits Enter once it has seen the key
        // The cases run on 尿素 in turn. The emptied category keeps the 钾肥品种 chosen just before it,
        // and 是 typed into the whole-package list leaves 真.
        EXPECT_EQ(grid.text(row, c.column), QString::fromUtf8(c.after));
        EXPECT_EQ(stored(QString::fromUtf8(c.field), QStringLiteral("尿素")), QString::fromUtf8(c.after));
        EXPECT_TRUE(dialogs.message_texts().isEmpty()) << dialogs.last_text().toStdString();
        EXPECT_TRUE(notices.isEmpty());
        // Tab has moved on into the next cell's editor: leave it unchanged.
        if (QWidget* next = QApplication::focusWidget(); next && next != &grid) {
            QTest::keyClick(next, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }
}

// A category typed into one row is offered in every row's list at once, as the page opened again
// offers it, and can be chosen there; a category no product has any more is offered no longer.
TEST_F(CataloguePageTest, ATypedCategoryIsOfferedInTheOtherRowsAtOnce) {
    show_catalogue();
    GridWidget& grid = catalogue_grid();
    // Activates the window, focuses the grid, makes the product's category cell current and
    // presses F2. It returns the combo box editor, or null if the focus is elsewhere.
    const auto open_editor = [&](const char* product) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        grid.setFocus();
        grid.set_current_cell(row_of(QString::fromUtf8(product)), 2);
        QTest::keyClick(&grid, Qt::Key_F2);
        return qobject_cast<QComboBox*>(QApplication::focusWidget());
    };
    QComboBox* editor = open_editor("尿素");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    type_text(editor, QStringLiteral("有机肥"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits Enter once it has seen the key
    ASSERT_EQ(stored(QStringLiteral("类别"), QStringLiteral("尿素")), "有机肥");

    editor = open_editor("硫酸钾");
    ASSERT_NE(editor, nullptr);
    QStringList offered;
    // The offered items are read before the list opens, after 尿素 has become 有机肥.
    for (int i = 0; i < editor->count(); ++i) offered << editor->itemText(i);
    QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
    auto* list = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    // Home makes the search start from the first item.
    QTest::keyClick(list, Qt::Key_Home);
    for (int presses = 0; presses < 10 && list->currentIndex().data().toString() != "有机肥"; ++presses)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(QStringLiteral("类别"), QStringLiteral("硫酸钾")).toStdString(), "有机肥");
    EXPECT_TRUE(dialogs.message_texts().isEmpty()) << dialogs.last_text().toStdString();

    // Opens the page again. Only 尿素 had 氮肥品种, so neither list offers it; 钾肥品种 stays because 氯化钾
    // still has it.
    window->choose_navigator_item(navigator_catalogue);
    EXPECT_EQ(offered.join(QLatin1Char('|')).toStdString(), "有机肥|钾肥品种");
    EXPECT_EQ(grid.choices(2), offered) << "as the page opened again offers them";
}

}  // namespace
}  // namespace korvelin::testing
