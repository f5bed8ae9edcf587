// The quantity dialog's arithmetic on every keystroke, the stock test and the whole-package box.

#include <QApplication>
#include <QClipboard>

#include <string>

#include "support/comma_decimal_locale.h"

#include "sales_fixture.h"

namespace korvelin::testing {
namespace {

using QuantityDialogTest = SalesTest;

// Fills the chosen-product state the dialog opens on: 尿素 at 3.35 with the given package size,
// stock and whole-package text. The tests call it before opening the dialog.
void choose(const QString& package, const QString& stock, const QString& whole) {
    ChosenProduct& c = state().chosen;
    c.chosen_product_name = QStringLiteral("尿素");
    c.chosen_product_category = QStringLiteral("氮肥品种");
    c.chosen_product_price = QStringLiteral("3.35");
    c.chosen_product_package = package;
    c.chosen_product_stock = stock;
    c.chosen_product_whole_package = whole;
}

// Types the weight and, over the price the dialog shows, the sale price, and presses 确定; true
// when the dialog stayed open. amount_shown receives the amount box's text before 确定.
bool type_and_confirm(QuantityDialog& d, const QString& weight, const QString& sale_price,
                      QString* amount_shown = nullptr) {
    QLineEdit* price = d.box(QStringLiteral("编辑框_销售单价"));
    QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), weight);
    QTest::mouseClick(price, Qt::LeftButton);
    // Ctrl+A after the click selects the price the dialog filled in, so the keystrokes replace it
    // instead of being appended to it.
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price, sale_price);
    // Read before 确定, so the caller sees what the dialog computed from the typed figures even when
    // 确定 closes it.
    if (amount_shown) *amount_shown = d.box(QStringLiteral("编辑框_金额"))->text();
    QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_添加")), Qt::LeftButton);
    // A refused line leaves the dialog open and an accepted one starts its close, so the result is
    // true only on refusal.
    return !d.is_closing();
}

TEST_F(QuantityDialogTest, PackagesAmountAndStockFollowEveryKeystroke) {
    // Each case gives the whole flag, package size and typed quantity, then the expected packages,
    // amount, entered weight and stock left, with stock 100 and price 3.35. Whole packages: 50 kg
    // in 40 kg bags rounds up to 2 bags, 80 kg, 80 × 3.35 = 268, stock 100 − 2 = 98, and typing 80
    // gives the same. Loose: 50 / 40 = 1.25 bags, 50 × 3.35 = 167.5, stock 98.75; 10 / 25 = 0.4,
    // 33.5, 99.6.
    const struct {
        bool whole;
        const char* package;
        const char* quantity;
        const char* packages;
        const char* amount;
        const char* weight;
        const char* stock_left;
    } cases[] = {
        {true, "40", "50", "2", "268", "80", "98"},
        {true, "40", "80", "2", "268", "80", "98"},
        {false, "40", "50", "1.25", "167.5", "50", "98.75"},
        {false, "25", "10", "0.4", "33.5", "10", "99.6"},
        {false, "0", "10", "", "", "", "100"},  // a package of no size computes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + c.quantity);
        // The whole flag reaches the dialog through the catalogue row, since choose is given an
        // empty whole-package text here.
        const bool prepared = db.execute("update 肥料 set zhengbzh=? where 名称='尿素'",
                                         {c.whole ? QStringLiteral("真") : QStringLiteral("假")});
        EXPECT_TRUE(prepared);
        // Skipping the case keeps a dialog from opening on the previous case's flag and reporting
        // figures that belong to neither.
        if (!prepared) continue;
        choose(QString::fromLatin1(c.package), QStringLiteral("100"), QString());
        // Registered before open_modal, because the checks run from inside the dialog's open.
        auto dialog = when_window_opens<QuantityDialog>([&](QuantityDialog& d) {
            QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), QString::fromLatin1(c.quantity));
            EXPECT_EQ(d.box(QStringLiteral("编辑框_包装数"))->text(), QString::fromLatin1(c.packages));
            EXPECT_EQ(d.box(QStringLiteral("编辑框_金额"))->text(), QString::fromLatin1(c.amount));
            EXPECT_EQ(state().entered.entered_weight, QString::fromLatin1(c.weight));
            EXPECT_EQ(d.box(QStringLiteral("编辑框_库存"))->text(), QString::fromLatin1(c.stock_left));
            // The whole-package weight box is shown only when selling whole packages.
            EXPECT_EQ(d.box(QStringLiteral("编辑框_整销重量"))->isVisible(), c.whole);
            QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
        });
        open_modal<QuantityDialog>();
        // Delivers deferred deletes so the closed dialog is gone before the next case opens its
        // own.
        settle();
    }
}

TEST_F(QuantityDialogTest, MoreThanTheStockIsRefusedAndTheQuantityEmptied) {
    choose(QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("假"));
    auto dialog = when_window_opens<QuantityDialog>([&](QuantityDialog& d) {
        // With 10 in stock, the refusal comes while 500 is being typed. The quantity box ends
        // empty and the stock box shows the untouched 10.
        QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), "500");
        EXPECT_EQ(dialogs.last_text(), QStringLiteral("库存不够！"));
        EXPECT_EQ(d.box(QStringLiteral("编辑框_数量"))->text(), QString());
        EXPECT_EQ(d.box(QStringLiteral("编辑框_库存"))->text(), QStringLiteral("10"));
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
    });
    open_modal<QuantityDialog>();
}

TEST_F(QuantityDialogTest, WholePackageBoxIsKeptInTheCatalogueAtOnce) {
    choose(QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("假"));
    auto dialog = when_window_opens<QuantityDialog>([&](QuantityDialog& d) {
        EXPECT_FALSE(d.control<QCheckBox>(QStringLiteral("选择框1"))->isChecked());
        // Only 返回 follows the click, so the 真 read back from the catalogue shows the box is
        // written at once, not on 确定. The chosen-product state follows it too.
        QTest::mouseClick(d.control<QCheckBox>(QStringLiteral("选择框1")), Qt::LeftButton);
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
    });
    open_modal<QuantityDialog>();
    RecordSet rs;
    rs.attach(db);
    rs.open("select zhengbzh from 肥料 where 名称='尿素'");
    EXPECT_EQ(rs.field("zhengbzh"), QStringLiteral("真"));
    EXPECT_EQ(state().chosen.chosen_product_whole_package, QStringLiteral("真"));
}

TEST_F(QuantityDialogTest, NumberBoxesTakeADecimalPointUnderACommaLocale) {
    CommaDecimalLocale comma;
    ASSERT_TRUE(comma.ok()) << comma.why_not();
    choose(QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("假"));
    auto dialog = when_window_opens<QuantityDialog>([&](QuantityDialog& d) {
        // Letters, the comma and the minus sign are dropped even though the comma is this locale's
        // decimal separator; the point is kept. 12.5 / 25 = 0.5 packages.
        QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), "12.5a,-");
        EXPECT_EQ(d.box(QStringLiteral("编辑框_数量"))->text(), QStringLiteral("12.5"));
        EXPECT_EQ(d.box(QStringLiteral("编辑框_包装数"))->text(), QStringLiteral("0.5"));
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
    });
    open_modal<QuantityDialog>();
}

TEST_F(QuantityDialogTest, NegativeSalePriceKeepsTheDialogOpenOnThePrice) {
    open_sales();
    // The catalogue price becomes the dialog's sale price, so −1 reaches 确定 with nothing typed
    // into the price box.
    ASSERT_TRUE(db.execute("update 肥料 set Price='-1' where 名称='小包肥'"));
    with_dialog(QStringLiteral("小包肥"), [&](QuantityDialog& d) {
        QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), "2");
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_添加")), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        // Focus lands on the price box so the operator can correct the refused figure.
        EXPECT_EQ(d.focusWidget(), d.box(QStringLiteral("编辑框_销售单价")));
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
    });
    // One row means no line was added; the tests that do add a line expect 3.
    EXPECT_EQ(grid().row_count(), 1);
    EXPECT_EQ(dialogs.last_text(), QStringLiteral("销售单价不能小于0"));
}

TEST_F(QuantityDialogTest, ExactMultiplesOfSmallPackagesCountNoExtraPackage) {
    // 0.2 kg bottles at 10 yuan/kg, 1 kg typed: 5 bottles, 1 kg, 10 yuan.
    open_sales();
    // Whole packages are on, so a quotient 1 / 0.2 landing a hair above 5 would round up to a
    // sixth bottle; the expected 5 pins the exact count. Stock is 10 − 5 = 5.
    ASSERT_TRUE(db.execute("update 肥料 set bzh='0.2', Price='10', zhengbzh='真' where 名称='小包肥'"));
    with_dialog(QStringLiteral("小包肥"), [&](QuantityDialog& d) {
        QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), "1");
        EXPECT_EQ(d.box(QStringLiteral("编辑框_包装数"))->text(), QStringLiteral("5"));
        EXPECT_EQ(d.box(QStringLiteral("编辑框_整销重量"))->text(), QStringLiteral("1"));
        EXPECT_EQ(d.box(QStringLiteral("编辑框_金额"))->text(), QStringLiteral("10"));
        EXPECT_EQ(d.box(QStringLiteral("编辑框_库存"))->text(), QStringLiteral("5"));
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
    });
}

// Counts the stock warnings; a check that keeps re-running itself is cut off after a few, by
// giving the product stock enough, so the test fails instead of never ending.
class StockWarningCounter : public ScriptedResponder {
public:
    // Passes every request on to the scripted answers. On the tenth stock warning it raises the
    // chosen product's stock to 1000, so a check that keeps firing stops finding a shortage.
    int message(const MessageRequest& request) override {
        if (request.text == kStockShortMessage && ++warnings == 10)
            state().chosen.chosen_product_stock = QStringLiteral("1000");
        return ScriptedResponder::message(request);
    }
    // Stock warnings seen so far; the test compares it with the count each keystroke should
    // produce.
    int warnings = 0;
};

TEST_F(QuantityDialogTest, StockBelowZeroWarnsOncePerAttemptAndBackStillCloses) {
    open_sales();
    // Stock below zero makes any positive weight more than there is.
    ASSERT_TRUE(db.execute("update 肥料 set kucun='-5' where 名称='小包肥'"));
    StockWarningCounter counter;
    auto dialog = when_window_opens<QuantityDialog>([&](QuantityDialog& d) {
        // Opening computes with no quantity typed: nothing to refuse yet.
        EXPECT_EQ(counter.warnings, 0);
        EXPECT_EQ(d.box(QStringLiteral("编辑框_库存"))->text(), QStringLiteral("-5"));
        QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), "2");
        // One keystroke, one warning: a refusal that re-ran the check would push the counter
        // toward 10.
        EXPECT_EQ(counter.warnings, 1);
        EXPECT_EQ(d.box(QStringLiteral("编辑框_数量"))->text(), QString());
        EXPECT_EQ(d.box(QStringLiteral("编辑框_库存"))->text(), QStringLiteral("-5"));
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
    });
    // Chooses the product directly, since the callback above is already registered.
    sales->product_list_item_chosen(product(QStringLiteral("小包肥")));
    EXPECT_TRUE(dialog->happened());
    settle();
    // 返回 still closes after a refusal: no dialog is left once deferred deletes have run.
    EXPECT_EQ(find_window<QuantityDialog>(), nullptr);
    EXPECT_EQ(grid().row_count(), 1);
}

TEST_F(QuantityDialogTest, EmptySalePriceKeepsTheDialogOpenButAPriceOfZeroSells) {
    open_sales();
    with_dialog(QStringLiteral("小包肥"), [&](QuantityDialog& d) {
        QLineEdit* price = d.box(QStringLiteral("编辑框_销售单价"));
        QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), "2");
        QTest::mouseClick(price, Qt::LeftButton);
        // End, then Backspace until empty, clears the price by keystrokes, so every edit goes
        // through the box's own key handling.
        QTest::keyClick(price, Qt::Key_End);
        while (!price->text().isEmpty()) QTest::keyClick(price, Qt::Key_Backspace);
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_添加")), Qt::LeftButton);
        EXPECT_EQ(dialogs.last_text(), QStringLiteral("销售单价不能为空"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), price);
        EXPECT_EQ(grid().row_count(), 1);
        // A price of nothing typed on purpose is a gift the operator means.
        QTest::keyClicks(price, "0");
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_添加")), Qt::LeftButton);
    });
    // Three rows means the zero-price line was added; its row is checked in columns 7 and 9.
    ASSERT_EQ(grid().row_count(), 3);
    EXPECT_EQ(grid().text(1, 7), QStringLiteral("0"));
    EXPECT_EQ(grid().text(1, 9), QStringLiteral("0"));
}

TEST_F(QuantityDialogTest, FiguresBeyondSinglePrecisionAddNoLineButTheNotice) {
    // Single precision ends near 3.4e38; the catalogue's numbers are single-precision figures.
    const std::string beyond(40, '9');                      // 1e40
    const std::string within = "1" + std::string(38, '0');  // 1e38
    // Each case sets 小包肥's catalogue price, package and stock, then types a quantity and sale
    // price. 1 × 1e40 overflows the amount; 3e38 × 2 = 6e38 overflows 应收; a weight of 1e40 is out
    // of range by itself; 1e38 × 4 = 4e38 overflows; 1e38 × 1 fits under 3.4e38.
    const struct {
        const char* what;
        const char* catalogue_price;
        const char* package;
        const char* stock;
        std::string quantity, sale_price;
        bool added;
    } cases[] = {
        {"sale price of 40 digits: 实收 and the amount", "3.5", "1", "10", "1", beyond, false},
        {"catalogue price times the weight: 应收", "3e38", "1", "10", "2", "3", false},
        {"weight", "0", "1e10", "1e30", beyond, "0", false},
        {"sale price of 39 digits times 4 kg: the amount and 实收", "3.5", "1", "10", "4", within, false},
        {"sale price of 39 digits fits", "3.5", "1", "10", "1", within, true},
    };
    NoticeRecorder notices;
    open_sales();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no notices, no messages and a one-row grid, so one case's
        // leftovers can't pass or fail the next.
        notices.texts.clear();
        dialogs.clear_records();
        EXPECT_TRUE(db.execute("update 肥料 set Price=?, bzh=?, kucun=? where 名称='小包肥'",
                               {c.catalogue_price, c.package, c.stock}));
        grid().set_row_count(1);
        bool stayed_open = false;
        with_dialog(QStringLiteral("小包肥"), [&](QuantityDialog& d) {
            stayed_open =
                type_and_confirm(d, QString::fromStdString(c.quantity), QString::fromStdString(c.sale_price));
            if (stayed_open) QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
        });
        EXPECT_EQ(notices.texts, c.added ? QStringList() : QStringList{"  计算结果无效，请检查输入的数据"});
        // Refused, the dialog stays with what was typed.
        EXPECT_EQ(stayed_open, !c.added);
        EXPECT_EQ(grid().row_count(), c.added ? 3 : 1);
        // A refusal shows only the invalid-result notice, never a message box as well.
        EXPECT_TRUE(dialogs.message_texts().isEmpty()) << dialogs.last_text().toStdString();
    }
}

// The two roads on which a price too large for the sales records once sold: 尿素 (40 kg bags, sold
// by weight) at 40 kg for a price of 1 and 307 zeros, whose amount overflows and used to read 0,
// and at 1 g for a price of 1 and 39 zeros, whose 实收 fits but whose price could never be
// stored. Neither adds a line; the dialog keeps what was typed and shows no overflow as 0.
TEST_F(QuantityDialogTest, APriceTooLargeForTheRecordsAddsNoLineOnEitherRoad) {
    // 40 × 1e307 = 4e308 is past the double range and becomes infinity. 0.001 × 1e39 = 1e36 fits,
    // but the price 1e39 is above 3.4e38.
    const struct {
        const char* road;
        const char* weight;
        std::string sale_price;
    } cases[] = {
        {"40 kg at 1e307: the amount overflows", "40", "1" + std::string(307, '0')},
        {"1 g at 1e39: the price itself is beyond the records", "0.001", "1" + std::string(39, '0')},
    };
    NoticeRecorder notices;
    open_sales();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        notices.texts.clear();
        dialogs.clear_records();
        bool stayed_open = false;
        QString amount_shown;
        with_dialog(QStringLiteral("尿素"), [&](QuantityDialog& d) {
            stayed_open = type_and_confirm(d, QString::fromLatin1(c.weight), QString::fromStdString(c.sale_price),
                                           &amount_shown);
            EXPECT_EQ(d.box(QStringLiteral("编辑框_数量"))->text(), QString::fromLatin1(c.weight));
            EXPECT_EQ(d.box(QStringLiteral("编辑框_销售单价"))->text(), QString::fromStdString(c.sale_price));
            if (stayed_open) QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
        });
        // This is the amount the box showed before 确定, captured by type_and_confirm.
        EXPECT_NE(amount_shown, QStringLiteral("0")) << "an overflow shown as an amount of nothing";
        EXPECT_EQ(notices.texts, QStringList{"  计算结果无效，请检查输入的数据"});
        EXPECT_TRUE(stayed_open);
        // On failure prints row 1, the line that was added.
        EXPECT_EQ(grid().row_count(), 1) << row(1).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dialogs.message_texts().isEmpty()) << dialogs.last_text().toStdString();
        // Resets the grid in case a line was added anyway, so the next road starts from one row.
        grid().set_row_count(1);
    }
}

// Digits too many for any number (pasted, or typed into the price) are too much, not nothing: a
// weight is more than the stock, a price beyond what the records hold.
TEST_F(QuantityDialogTest, DigitsTooManyForAnyNumberReadAsTooMuchNotAsNothing) {
    // 10^400 is past the largest double, about 1.8e308, so this text has no finite value.
    const std::string digits = "1" + std::string(400, '0');
    // The weight case expects the stock warning and an emptied quantity. The price case first
    // types 2 as the weight, then expects the invalid-result notice instead, and the 2 stays in
    // the box.
    const struct {
        const char* what;
        const char* box;
        QStringList messages, notices;
        const char* quantity_left;
    } cases[] = {
        {"weight pasted", "编辑框_数量", {"库存不够！"}, {}, ""},
        {"sale price pasted", "编辑框_销售单价", {}, {"  计算结果无效，请检查输入的数据"}, "2"},
    };
    NoticeRecorder notices;
    open_sales();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notices.texts.clear();
        dialogs.clear_records();
        with_dialog(QStringLiteral("小包肥"), [&](QuantityDialog& d) {
            QLineEdit* quantity = d.box(QStringLiteral("编辑框_数量"));
            QLineEdit* pasted_into = d.box(QString::fromUtf8(c.box));
            // Only the price case needs a weight typed; pasting into the quantity box replaces it
            // anyway.
            if (pasted_into != quantity) QTest::keyClicks(quantity, "2");
            QApplication::clipboard()->setText(QString::fromStdString(digits));
            QTest::mouseClick(pasted_into, Qt::LeftButton);
            // Select-all before pasting, so the 401 digits replace the box's contents instead of
            // joining them.
            QTest::keyClick(pasted_into, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(pasted_into, Qt::Key_V, Qt::ControlModifier);
            QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_添加")), Qt::LeftButton);
            EXPECT_EQ(quantity->text(), QString::fromLatin1(c.quantity_left));
            // Closes the dialog only when 添加 left it open.
            if (!d.is_closing()) QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
        });
        EXPECT_EQ(dialogs.message_texts(), c.messages);
        EXPECT_EQ(notices.texts, c.notices);
        EXPECT_EQ(grid().row_count(), 1);
    }
}

}  // namespace
}  // namespace korvelin::testing
