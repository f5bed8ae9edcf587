// Product entry: restock, new fertilizer, other product; checks and all-or-nothing writes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "back_office_fixture.h"
#include "sales/entry_checks.h"
#include "sales/product_entry_window.h"
#include "support/refused_writes.h"
#include "support/typing.h"

namespace korvelin::testing {
namespace {

// The catalogue is replaced by two products: 尿素 with 12 bags of 40, sold by whole package, and 复合肥
// with 3 bags, not sold by whole package. An entry window with no parent is then opened.
class ProductEntryTest : public BackOfficeTest {
protected:
    void SetUp() override {
        BackOfficeTest::SetUp();
        ASSERT_TRUE(db.execute(QStringLiteral("delete from 肥料")));
        ASSERT_TRUE(db.execute(QStringLiteral("insert into 肥料 (名称,类别,N1,P1,K1,Price,bzh,kucun,zhengbzh) values "
                                              "('尿素','氮肥品种',46,0,0,2.4,40,12,'真'),"
                                              "('复合肥','三元肥品种',15,15,15,3.2,40,3,'假')")));
        entry = open<ProductEntryWindow>();
    }
    QLineEdit* box(const char16_t* name) { return entry->control<QLineEdit>(QString::fromUtf16(name)); }
    QComboBox* combo(const char16_t* name) { return entry->control<QComboBox>(QString::fromUtf16(name)); }
    void click(const char16_t* name) {
        QTest::mouseClick(entry->control<QPushButton>(QString::fromUtf16(name)), Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    }
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so the
    // helper emits it to run the window's handler as a real pick would. The ASSERT returns from
    // this helper only, not from the test.
    void choose(const char16_t* combo_name, const QString& item) {
        QComboBox* c = combo(combo_name);
        const int index = c->findText(item, Qt::MatchExactly);
        ASSERT_GE(index, 0) << item.toStdString();
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // The category is chosen before the contents are typed, because choosing a category can clear
    // or fix the N, P and K boxes.
    void fill_fertilizer(const QString& name, const QString& category, const QString& bags, const QString& package,
                         const QString& price, const QString& n, const QString& p, const QString& k) {
        box(u"编辑框_名称")->setText(name);
        choose(u"组合框_品种", category);
        box(u"编辑框_数量")->setText(bags);
        box(u"编辑框包装")->setText(package);
        box(u"编辑框单价")->setText(price);
        box(u"编辑框N1")->setText(n);
        box(u"编辑框P1")->setText(p);
        box(u"编辑框K1")->setText(k);
    }
    // Reads one column of the newest xsjl row; the field name is pasted into the SQL.
    QString last_stock_in(const char* field) {
        return value(QStringLiteral("select %1 from xsjl order by id desc limit 1").arg(field));
    }
    ProductEntryWindow* entry = nullptr;
};

TEST_F(ProductEntryTest, OpensWithTheListsFilled) {
    EXPECT_EQ(entry->caption(), "添加肥料");
    // The window opens at a fixed 441 by 427.
    EXPECT_EQ(entry->size(), QSize(441, 427));
    EXPECT_EQ(combo(u"组合框_品种")->currentText(), "选择肥料类型");
    EXPECT_EQ(combo(u"组合框_品种1")->currentText(), "选择肥料名称");
    // 复合肥 was inserted second yet is listed first.
    EXPECT_EQ(combo(u"组合框_品种1")->itemText(0), "复合肥");  // reverse of the stored order
    EXPECT_EQ(entry->control<QTabWidget>(QStringLiteral("选择夹1"))->count(), 3);
}

TEST_F(ProductEntryTest, RestockAddsToTheStockAndRecordsTheDelivery) {
    open_back_office();
    window->choose_navigator_item(navigator_catalogue);
    // The entry window is opened over the back-office window showing the catalogue, so the test
    // can see the catalogue refilled after the delivery.
    entry = open<ProductEntryWindow>(window);
    choose(u"组合框_品种1", "尿素");
    box(u"编辑框_数量1")->setText("8");
    click(u"按钮_添加1");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"肥料添加成功！"});
    // 12 bags in stock plus the 8 delivered makes 20.
    EXPECT_EQ(value("select kucun from 肥料 where 名称='尿素'").toDouble(), 20);
    EXPECT_EQ(last_stock_in("ruku").toDouble(), 8);
    EXPECT_EQ(last_stock_in("kucun").toDouble(), 20);
    // A delivery leaves the price column empty and copies the package size, 40, from the product.
    EXPECT_EQ(last_stock_in("ysdanjia"), "");
    EXPECT_EQ(last_stock_in("baozhuang").toDouble(), 40);
    EXPECT_EQ(last_stock_in("guanliyuan"), "张三");
    EXPECT_FALSE(is_window_open<ProductEntryWindow>());
    EXPECT_TRUE(column_texts(catalogue_grid(), 8).contains("20.0000"));  // the catalogue was refilled
}

// The box 是否按整包装销售 shows how the chosen product is sold, and the delivery stores what
// it says: ticked 真, unticked 假.
TEST_F(ProductEntryTest, RestockShowsAndStoresTheWholePackageBox) {
    // stored is the box's final state, 真 when ticked. For example, 尿素 shows the box ticked; a
    // click unticks it and 假 is stored, while leaving it alone stores 真.
    const struct {
        const char* product;
        const char* chosen_before;  // another product chosen first: the box follows the choice
        bool shown;
        bool click;
        const char* stored;
    } cases[] = {
        {"尿素", "复合肥", true, true, "假"},
        {"复合肥", "尿素", false, true, "真"},
        {"尿素", "复合肥", true, false, "真"},
        {"复合肥", "尿素", false, false, "假"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.product << (c.click ? " clicked" : " left"));
        // The lambda lets ASSERT_TRUE end only the current case, not the whole test.
        [&] {
            // Each case resets both products' whole-package flags, since the previous case's
            // delivery may have changed one.
            ASSERT_TRUE(db.execute(QStringLiteral("update 肥料 set zhengbzh=case 名称 when '尿素' then '真' else '假' end")));
            WindowManager::instance().close_all_windows_now();
            entry = open<ProductEntryWindow>();
            dialogs.clear_records();
            auto* whole = entry->control<QCheckBox>(QStringLiteral("选择框1"));
            pick_from_list(combo(u"组合框_品种1"), QString::fromUtf8(c.chosen_before));
            EXPECT_EQ(whole->isChecked(), !c.shown);
            pick_from_list(combo(u"组合框_品种1"), QString::fromUtf8(c.product));
            EXPECT_EQ(whole->isChecked(), c.shown);
            if (c.click) QTest::mouseClick(whole, Qt::LeftButton);
            EXPECT_EQ(whole->isChecked(), c.shown != c.click);
            QTest::keyClicks(box(u"编辑框_数量1"), "5");
            click(u"按钮_添加1");
            EXPECT_EQ(dialogs.message_texts(), QStringList{"肥料添加成功！"});
            EXPECT_EQ(value("select zhengbzh from 肥料 where 名称=?", {QString::fromUtf8(c.product)}), c.stored);
            EXPECT_EQ(last_stock_in("feiliaomingcheng"), c.product);
        }();
    }
}

// The box goes with the stock: when the delivery cannot be recorded, neither is stored.
TEST_F(ProductEntryTest, RestockStoresTheBoxWithTheStockOrNothing) {
    // Inserts into xsjl are refused in the sales database for the life of refuse, so the delivery
    // row cannot be written.
    RefusedWrites refuse(folder.sales_database(), QStringLiteral("xsjl"), RefusedWrites::kInsert);
    ASSERT_TRUE(refuse.ok());
    pick_from_list(combo(u"组合框_品种1"), QStringLiteral("复合肥"));
    QTest::mouseClick(entry->control<QCheckBox>(QStringLiteral("选择框1")), Qt::LeftButton);
    QTest::keyClicks(box(u"编辑框_数量1"), "5");
    click(u"按钮_添加1");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last_text().startsWith("添加失败")) << dialogs.last_text().toStdString();
    // Neither the ticked box nor the 5 bags were stored: 复合肥 keeps 假 and 3.
    EXPECT_EQ(value("select zhengbzh || '|' || kucun from 肥料 where 名称='复合肥'"), "假|3");
    EXPECT_TRUE(is_window_open<ProductEntryWindow>());
}

TEST_F(ProductEntryTest, RestockRefusals) {
    box(u"编辑框_数量1")->setText("8");
    click(u"按钮_添加1");  // nothing chosen
    combo(u"组合框_品种1")->setEditText("尿素");
    // Text typed into the product list without a choice counts as nothing chosen.
    click(u"按钮_添加1");  // typed, not chosen
    choose(u"组合框_品种1", "尿素");
    // 5-3 is not a complete number, so the quantity is missing.
    box(u"编辑框_数量1")->setText("5-3");
    click(u"按钮_添加1");
    EXPECT_EQ(dialogs.message_texts(), QStringList({"输入信息不全！", "输入信息不全！", "输入信息不全！"}));
    // The product went away meanwhile.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from 肥料 where 名称='尿素'")));
    box(u"编辑框_数量1")->setText("8");
    click(u"按钮_添加1");
    // No delivery row is written and the window stays open.
    EXPECT_EQ(count("xsjl"), 0);
    EXPECT_TRUE(is_window_open<ProductEntryWindow>());
}

// Enter in the product box chooses only a listed product: the prompt or a typed name is no
// product, and the delivery is refused as incomplete.
TEST_F(ProductEntryTest, EnterInTheProductBoxChoosesOnlyAListedProduct) {
    QComboBox* product = combo(u"组合框_品种1");
    QTest::keyClicks(box(u"编辑框_数量1"), "8");
    QTest::keyClick(product, Qt::Key_Return);  // on the prompt
    click(u"按钮_添加1");
    retype_text(product, QStringLiteral("磷酸二铵"));
    QTest::keyClick(product->lineEdit(), Qt::Key_Return);
    click(u"按钮_添加1");
    EXPECT_EQ(dialogs.message_texts(), QStringList({"输入信息不全！", "输入信息不全！"}));
    // Two items remain, so neither the prompt nor the typed name was added to the list.
    EXPECT_EQ(product->count(), 2);
    EXPECT_EQ(count("xsjl"), 0);
    ASSERT_TRUE(is_window_open<ProductEntryWindow>());
    // A listed product's own name is that product.
    dialogs.clear_records();
    // Typing a listed name and pressing Enter chooses that product, so 12 + 8 = 20.
    retype_text(product, QStringLiteral("尿素"));
    QTest::keyClick(product, Qt::Key_Return);
    click(u"按钮_添加1");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"肥料添加成功！"});
    EXPECT_EQ(value("select kucun from 肥料 where 名称='尿素'").toDouble(), 20);
}

// A new product starts with no stock or some, never below none: that stock would be sold.
TEST_F(ProductEntryTest, ANewProductsFirstStockIsNotBelowZero) {
    // The -5 bags make the new fertilizer incomplete; the other product below is refused the same
    // way for -2.
    fill_fertilizer(QStringLiteral("硝酸钾"), QStringLiteral("三元肥品种"), QStringLiteral("-5"),
                    QStringLiteral("50"), QStringLiteral("3"), QStringLiteral("13"), QStringLiteral("0"),
                    QStringLiteral("46"));
    click(u"按钮_添加");
    box(u"编辑框_名称2")->setText(QStringLiteral("喷雾器"));
    box(u"编辑框包装2")->setText(QStringLiteral("1"));
    box(u"编辑框单价2")->setText(QStringLiteral("35"));
    box(u"编辑框_数量2")->setText(QStringLiteral("-2"));
    click(u"按钮_添加2");
    EXPECT_EQ(dialogs.message_texts(), QStringList({"输入信息不全！", "输入信息不全！"}));
    EXPECT_EQ(count("肥料"), 2);
    EXPECT_EQ(count("xsjl"), 0);
    // None at all is a product entered before its first delivery.
    dialogs.clear_records();
    // Zero is accepted for a new product, which then starts with no stock.
    box(u"编辑框_数量2")->setText(QStringLiteral("0"));
    click(u"按钮_添加2");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"产品添加成功！"});
    EXPECT_EQ(value("select kucun from 肥料 where 名称='喷雾器'").toDouble(), 0);
}

// A delivery is a number of bags above 0: a negative or zero quantity would take stock away.
TEST_F(ProductEntryTest, RestockTakesOnlyAQuantityAboveZero) {
    QComboBox* product = combo(u"组合框_品种1");
    retype_text(product, QStringLiteral("尿素"));
    QTest::keyClick(product, Qt::Key_Return);
    // Each of these is zero or negative once read as a number, so each is refused as incomplete.
    for (const char* quantity : {"-30", "0", "-0", "000"}) {
        SCOPED_TRACE(quantity);
        // If an earlier quantity were wrongly accepted and closed the window, the remaining cases
        // are skipped rather than touching destroyed controls.
        const bool still_open = is_window_open<ProductEntryWindow>();
        EXPECT_TRUE(still_open);
        if (!still_open) continue;
        dialogs.clear_records();
        retype_text(box(u"编辑框_数量1"), QString::fromLatin1(quantity));
        click(u"按钮_添加1");
        EXPECT_EQ(dialogs.message_texts(), QStringList{"输入信息不全！"});
    }
    EXPECT_EQ(value("select kucun from 肥料 where 名称='尿素'").toDouble(), 12);
    EXPECT_EQ(count("xsjl"), 0);
    EXPECT_TRUE(is_window_open<ProductEntryWindow>());
}

// Enter in the category box chooses only a listed category: on the prompt or a new word the
// fertilizer is refused as incomplete and nothing is stored.
TEST_F(ProductEntryTest, EnterInTheCategoryBoxChoosesOnlyAListedCategory) {
    QComboBox* category = combo(u"组合框_品种");
    // Every other field is valid, so only the category decides whether the fertilizer is refused.
    for (const auto& [name, text] : {std::pair{u"编辑框_名称", "硝酸铵"}, {u"编辑框_数量", "10"}, {u"编辑框包装", "40"},
                                     {u"编辑框单价", "2.5"}, {u"编辑框N1", "34"}, {u"编辑框P1", "0"}, {u"编辑框K1", "0"}})
        retype_text(box(name), QString::fromUtf8(text));
    QTest::keyClick(category, Qt::Key_Return);  // on the prompt
    click(u"按钮_添加");
    retype_text(category, QStringLiteral("新品种"));
    QTest::keyClick(category->lineEdit(), Qt::Key_Return);
    click(u"按钮_添加");
    EXPECT_EQ(dialogs.message_texts(), QStringList({"输入信息不全！", "输入信息不全！"}));
    // The new word was not added to the category list.
    EXPECT_EQ(category->count(), 2);
    EXPECT_EQ(count("肥料"), 2);
    EXPECT_EQ(count("xsjl"), 0);
    ASSERT_TRUE(is_window_open<ProductEntryWindow>());

    // A listed category typed in full but not confirmed is no choice either, and leaving the box
    // for the next one keeps the contents typed.
    dialogs.clear_records();
    // Tab moves focus only in an active window, so the test activates the window and waits until
    // it is active.
    entry->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(entry));
    category->setFocus();
    retype_text(category, QStringLiteral("三元肥品种"));
    QTest::keyClick(category, Qt::Key_Tab);
    EXPECT_FALSE(category->hasFocus());
    click(u"按钮_添加");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"输入信息不全！"});
    // N1 keeps 34 after Tab, so leaving the box applied no category rule.
    EXPECT_EQ(box(u"编辑框N1")->text(), "34");
    ASSERT_TRUE(is_window_open<ProductEntryWindow>());

    // Confirmed with Enter, a listed category's own name is that category: its rule applies.
    dialogs.clear_records();
    retype_text(category, QStringLiteral("氮肥品种"));
    QTest::keyClick(category, Qt::Key_Return);
    // The 氮肥品种 rule forces P1 to 0 and disables it.
    EXPECT_EQ(box(u"编辑框P1")->text(), "0");
    EXPECT_FALSE(box(u"编辑框P1")->isEnabled());
    // N1 is typed again after the rule has run, so the content stored does not depend on what the
    // rule left in that box.
    retype_text(box(u"编辑框N1"), QStringLiteral("34"));
    click(u"按钮_添加");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"肥料添加成功！"});
    EXPECT_EQ(value("select 类别 from 肥料 where 名称='硝酸铵'"), "氮肥品种");
}

TEST_F(ProductEntryTest, CategoryRuleFixesTheContentsItCannotHave) {
    box(u"编辑框N1")->setText("15");
    box(u"编辑框P1")->setText("15");
    box(u"编辑框K1")->setText("15");
    choose(u"组合框_品种", "三元肥品种");
    ASSERT_GE(combo(u"组合框_品种")->findText("氮肥品种"), 0);
    // The catalogue holds 三元肥品种 and 氮肥品种; 二元肥品种 is added to try the rule.
    combo(u"组合框_品种")->addItem(QStringLiteral("二元肥品种"));
    box(u"编辑框N1")->setText("15");
    box(u"编辑框P1")->setText("15");
    box(u"编辑框K1")->setText("15");
    choose(u"组合框_品种", "二元肥品种");
    // Choosing 二元肥品种 empties N1 and P1 and fixes K1 at 0, leaving N1 editable.
    EXPECT_EQ(box(u"编辑框N1")->text(), "");
    EXPECT_EQ(box(u"编辑框P1")->text(), "");
    EXPECT_EQ(box(u"编辑框K1")->text(), "0");
    EXPECT_FALSE(box(u"编辑框K1")->isEnabled());
    EXPECT_TRUE(box(u"编辑框N1")->isEnabled());
    choose(u"组合框_品种", "氮肥品种");
    EXPECT_EQ(box(u"编辑框P1")->text(), "0");
    EXPECT_FALSE(box(u"编辑框P1")->isEnabled());
}

TEST_F(ProductEntryTest, NewFertilizerIsCheckedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        const char* bags;
        const char* package;
        const char* price;
        const char* n;
        const char* message;
    };
    // Each row breaks one check and expects that check's message. Missing or incomplete values
    // come first, then a package of 0, then N content above 100, then a name that already exists.
    // " 尿素 " matches the stored 尿素 once its spaces are trimmed.
    const Case cases[] = {
        {"", "10", "40", "2.5", "46", "输入信息不全！"},
        {"硝酸铵", "--", "40", "2.5", "46", "输入信息不全！"},
        {"硝酸铵", "10", "", "2.5", "46", "输入信息不全！"},
        {"硝酸铵", "10", "40", "2.5", "5-3", "输入信息不全！"},
        {"硝酸铵", "10", "0", "2.5", "46", "包装必须大于0！"},
        {"硝酸铵", "10", "40", "2.5", "120", "含量必须在0到100之间！"},
        {" 尿素 ", "10", "40", "2.5", "46", "该名称已存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.bags + " " + c.package + " " + c.n);
        dialogs.clear_records();
        fill_fertilizer(c.name, "氮肥品种", c.bags, c.package, c.price, c.n, "0", "0");
        click(u"按钮_添加");
        EXPECT_EQ(dialogs.message_texts(), QStringList{QString::fromUtf8(c.message)});
    }
    // A category typed but not chosen.
    dialogs.clear_records();
    fill_fertilizer("硝酸铵", "氮肥品种", "10", "40", "2.5", "34", "0", "0");
    // Typing over an earlier choice counts as no category at all.
    combo(u"组合框_品种")->setEditText(QStringLiteral("新品种"));
    click(u"按钮_添加");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"输入信息不全！"});
    EXPECT_EQ(count("肥料"), 2);
    EXPECT_EQ(count("xsjl"), 0);
    EXPECT_TRUE(is_window_open<ProductEntryWindow>());
}

TEST_F(ProductEntryTest, NewFertilizerWritesTheProductAndItsStockInRow) {
    // The name is stored trimmed, and ticking 选择框0 stores 真 for whole-package sale.
    fill_fertilizer(" 硝酸铵 ", "氮肥品种", "10", "40", "2.5", "34", "0", "0");
    entry->control<QCheckBox>(QStringLiteral("选择框0"))->setChecked(true);
    click(u"按钮_添加");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"肥料添加成功！"});
    EXPECT_EQ(value("select 类别 || '|' || N1 || '|' || bzh || '|' || kucun || '|' || zhengbzh from 肥料 where 名称='硝酸铵'"),
              "氮肥品种|34|40|10|真");
    EXPECT_EQ(last_stock_in("feiliaomingcheng"), "硝酸铵");
    EXPECT_EQ(last_stock_in("ruku").toDouble(), 10);
    // Unlike a restock, the new fertilizer's delivery row carries the unit price.
    EXPECT_EQ(last_stock_in("ysdanjia").toDouble(), 2.5);
    EXPECT_FALSE(is_window_open<ProductEntryWindow>());
}

TEST_F(ProductEntryTest, NewFertilizerIsWrittenAllOrNothing) {
    RefusedWrites refuse(folder.sales_database(), QStringLiteral("xsjl"), RefusedWrites::kInsert);
    ASSERT_TRUE(refuse.ok());
    fill_fertilizer("硝酸铵", "氮肥品种", "10", "40", "2.5", "34", "0", "0");
    click(u"按钮_添加");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last_text().startsWith("添加失败")) << dialogs.last_text().toStdString();
    // The refused delivery row also keeps the product row out, so the catalogue still holds two
    // products.
    EXPECT_EQ(count("肥料"), 2);
    EXPECT_TRUE(is_window_open<ProductEntryWindow>());
}

TEST_F(ProductEntryTest, OtherProductNeedsANameAndWritesNoStockInRow) {
    click(u"按钮_添加2");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"输入信息不全！"});
    box(u"编辑框_名称2")->setText("喷雾器");
    box(u"编辑框_类型2")->setText("农具");
    box(u"编辑框_数量2")->setText("3");
    box(u"编辑框包装2")->setText("1");
    box(u"编辑框单价2")->setText("45.5");
    click(u"按钮_添加2");
    EXPECT_EQ(dialogs.last_text(), "产品添加成功！");
    // An other product gets N1 0 and 假. Its 3 units go only into the product row, never into xsjl.
    EXPECT_EQ(value("select 类别 || '|' || N1 || '|' || Price || '|' || zhengbzh from 肥料 where 名称='喷雾器'"),
              "农具|0|45.5|假");
    EXPECT_EQ(count("xsjl"), 0);
    EXPECT_FALSE(is_window_open<ProductEntryWindow>());
}

TEST_F(ProductEntryTest, EveryCancelButtonClosesWithoutWriting) {
    // A fresh window is opened for each cancel button, since each click closes the one before.
    for (const char16_t* cancel : {u"按钮_取消1", u"按钮_取消", u"按钮_取消2"}) {
        entry = open<ProductEntryWindow>();
        click(cancel);
        EXPECT_FALSE(is_window_open<ProductEntryWindow>());
    }
    EXPECT_EQ(count("肥料"), 2);
}

TEST(EntryChecks, CompleteNumbers) {
    // Plain digits with an optional sign and at most one decimal point count, after ASCII or
    // full-width spaces are trimmed. A lone sign, a lone point, a second sign or point, letters,
    // an exponent or inf give no number.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12", 12.0}, {"-3", -3.0}, {"2.5", 2.5}, {" 40 ", 40.0}, {"　7　", 7.0}, {"", std::nullopt},
        {"-", std::nullopt}, {"--", std::nullopt}, {"5-3", std::nullopt}, {"1.2.3", std::nullopt},
        {"12kg", std::nullopt}, {"inf", std::nullopt}, {"1e3", std::nullopt}, {".", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(complete_number(QString::fromUtf8(text)), expected);
    }
}

}  // namespace
}  // namespace korvelin::testing
