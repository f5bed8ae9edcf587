// The soil test window: its form, the search paths, the checks of 计算 in their order, storing
// plots, grades, the need on the seed data and leaving the window.

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "common/notice_dialogs.h"
#include "app/main_window.h"
#include "app/start_program.h"
#include "common/home_window.h"
#include "formula/crop_picker_dialog.h"
#include "formula/formula_sale_links.h"
#include "formula/fertilizer_selection_window.h"
#include "formula/irrigation_dialog.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/picture_button.h"
#include "soil_test_window_fixture.h"
#include "support/modal_helper.h"
#include "support/shown_text.h"

namespace korvelin::testing {
namespace {

// The ID is 18 characters long, the length an ID card search needs; the 17-digit and 5-digit
// numbers in other tests are refused.
const QString kZhangId = QStringLiteral("650102198001011234");
// With the seed grade limits these values grade as 较低, 中等 and 中等, and with a yield of 400 and no
// irrigation they give a need of 23.4, 6.2 and 7.8.
const StoredPlot kZhangEast{kZhangId, QStringLiteral("张三"), QStringLiteral("东地"), QStringLiteral("80"),
                            QStringLiteral("15"), QStringLiteral("150")};

// The named control must be a QLabel, since control<QLabel> is asked for it.
QString label_text(SoilTestWindow& w, const char* name) {
    return w.control<QLabel>(QString::fromUtf8(name))->text();
}
// isHidden reports only the control's own hidden flag, so it still answers correctly while the
// window itself has never been shown, whereas isVisible would be false for every control there.
bool shown(SoilTestWindow& w, const char* name) { return !w.find_control(QString::fromUtf8(name))->isHidden(); }

TEST_F(SoilTestWindowTest, OpensInItsDesignStateWithTheDefaults) {
    // The window takes its caption from the program state at opening, so the title is set before
    // the window opens.
    state().shell.window_title = QStringLiteral("配方施肥 - 张三");
    ASSERT_NE(open_window(), nullptr);
    EXPECT_EQ(program_ends, 0);
    EXPECT_EQ(window->caption(), QStringLiteral("配方施肥 - 张三"));
    EXPECT_EQ(window->design_size(), QSize(1024, 768));
    // These controls belong to the search results and the grades, and they start hidden until a
    // search or a soil value brings them up.
    for (const char* hidden : {"编辑框_姓名", "编辑框_土地名称", "透明标签_地块", "组合框_地块", "选择列表框_地块表名",
                               "透明标签_氮丰缺", "透明标签_磷丰缺", "透明标签_钾丰缺"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(shown(*window, hidden));
    }
    EXPECT_FALSE(window->control<QListWidget>(QStringLiteral("选择列表框_地块表名"))->isEnabled());
    EXPECT_FALSE(window->control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方"))->isEnabled());
    for (const char* result : {"编辑框1纯氮", "编辑框2纯磷", "编辑框3纯钾", "编辑框4氮磷钾比"})
        EXPECT_TRUE(box(result)->isReadOnly()) << result;
    EXPECT_EQ(box("编辑框_身份证")->placeholderText(), QStringLiteral("输入姓名或身份证"));
    EXPECT_EQ(box("编辑框_身份证")->maxLength(), 18);

    // Each crop item carries a number in its item data; the first crop carries 1.
    auto* crops = window->control<DialogComboBox>(QStringLiteral("组合框1作物种类"));
    EXPECT_GE(crops->count(), 14);
    EXPECT_EQ(crops->itemText(0), QStringLiteral("棉花(籽棉)"));
    EXPECT_EQ(crops->itemData(0).toInt(), 1);
    auto* irrigation = window->control<DialogComboBox>(QStringLiteral("组合框2灌溉方式"));
    ASSERT_EQ(irrigation->count(), 3);
    EXPECT_EQ(irrigation->itemText(2), QStringLiteral("漫灌(沟、畦灌)"));
    // Opening the window writes its defaults into the customer state; the test date comes from the
    // fixed clock.
    EXPECT_EQ(state().customer.crop_name, QStringLiteral("棉花(籽棉)"));
    EXPECT_EQ(state().customer.irrigation_method, QStringLiteral("请选择"));
    EXPECT_EQ(state().customer.test_date, QStringLiteral("2024-03-07"));
    EXPECT_EQ(state().shell.window_ready, 1);

    QStringList captions;
    // Both label texts and group box titles are collected, so a caption passes whichever kind of
    // widget shows it.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(child)) captions << label->text();
        if (auto* group = qobject_cast<QGroupBox*>(child)) captions << group->title();
    }
    for (const char* caption : {"用户信息", "土壤养分", "种植作物", "计  算  施  肥  配  方", "输入姓名或身份证号码查询",
                                "碱解氮", "速效磷", "速效钾", "作物种类", "目标产量", "灌溉方式", "种植面积",
                                "计算结果", "（公斤/亩）", "纯氮", "纯磷", "纯钾", "氮:磷:钾"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
}

TEST_F(SoilTestWindowTest, TheSearchBoxHasTheFocusWhenTheWindowIsActive) {
    open_window();
    // Given on opening, not left to whichever control comes first in the tab order.
    EXPECT_EQ(window->focusWidget(), box("编辑框_身份证"));
    window->show();
    window->activateWindow();
    // Focus only reaches QApplication::focusWidget once the window is active, so the test waits
    // for activation before comparing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), box("编辑框_身份证"));
    EXPECT_TRUE(box("编辑框_身份证")->hasFocus());
}

TEST_F(SoilTestWindowTest, TabGoesDownTheFormFromTheSearchBox) {
    open_window();
    const char* order[] = {"编辑框_身份证", "按钮_查询", "编辑框8碱解氮", "编辑框10速效磷", "编辑框1速效钾",
                           "组合框1作物种类", "编辑框9目标产量", "组合框2灌溉方式", "编辑框_土地面积", "图形按钮17计算"};
    QWidget* w = window->find_control(QString::fromUtf8(order[0]));
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // The loop walks the focus chain the way Tab does and skips hidden, disabled and
        // non-tab-focus widgets. This is how the hidden 编辑框_姓名 is passed over between the 查询
        // button and the soil boxes.
        do w = w->nextInFocusChain();
        while (w->isHidden() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled());
        EXPECT_EQ(w->objectName(), QString::fromUtf8(order[i])) << "after " << order[i - 1];
    }
}

TEST_F(SoilTestWindowTest, ASearchByIdCardLoadsTheFirstPlotWithItsGrades) {
    // Two plots under the same ID card, so the search must list both plots and load only the first
    // one.
    store_plot(kZhangEast);
    store_plot({kZhangId, QStringLiteral("张三"), QStringLiteral("西地"), QStringLiteral("30"), QStringLiteral("5"),
                QStringLiteral("201")});
    open_window();
    search(kZhangId);
    EXPECT_TRUE(shown(*window, "组合框_地块"));
    EXPECT_TRUE(shown(*window, "透明标签_地块"));
    EXPECT_FALSE(shown(*window, "编辑框_姓名"));
    auto* plots = window->control<QComboBox>(QStringLiteral("组合框_地块"));
    ASSERT_EQ(plots->count(), 2);
    EXPECT_EQ(plots->itemText(0), QStringLiteral("东地"));
    EXPECT_EQ(label_text(*window, "透明标签_地块"), QStringLiteral("【张三】您有【2】块土地\n请选择要配肥的土地"));
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("张三"));
    EXPECT_EQ(state().customer.customer_id_card, kZhangId);
    EXPECT_EQ(state().customer.plot_name, QStringLiteral("东地"));
    EXPECT_EQ(box("编辑框_土地名称")->text(), QStringLiteral("东地"));
    EXPECT_EQ(box("编辑框8碱解氮")->text(), QStringLiteral("80"));
    EXPECT_EQ(box("编辑框1速效钾")->text(), QStringLiteral("150"));
    EXPECT_EQ(state().soil.soil_phosphorus, QStringLiteral("15"));
    EXPECT_EQ(state().soil.soil_data_changed, 0);  // loaded, not changed by the operator
    // 80 is above L2 = 60; 15 above L3 = 10; 150 equals L4 and belongs below it.
    EXPECT_EQ(label_text(*window, "透明标签_氮丰缺"), QStringLiteral("养分丰缺指标 氮：【较低】"));
    EXPECT_EQ(label_text(*window, "透明标签_磷丰缺"), QStringLiteral("养分丰缺指标 磷：【中等】"));
    EXPECT_EQ(label_text(*window, "透明标签_钾丰缺"), QStringLiteral("养分丰缺指标 钾：【中等】"));

    // Down moves the plot list to 西地, which reloads the soil boxes and regrades them: 30 sits at
    // L1, 5 falls in 低 and 201 lies above L5.
    QTest::keyClick(plots, Qt::Key_Down);
    EXPECT_EQ(state().customer.plot_name, QStringLiteral("西地"));
    EXPECT_EQ(label_text(*window, "透明标签_氮丰缺"), QStringLiteral("养分丰缺指标 氮：【极低】"));  // at L1
    EXPECT_EQ(label_text(*window, "透明标签_磷丰缺"), QStringLiteral("养分丰缺指标 磷：【低】"));
    EXPECT_EQ(label_text(*window, "透明标签_钾丰缺"), QStringLiteral("养分丰缺指标 钾：【高】"));  // above L5
}

TEST_F(SoilTestWindowTest, GradesAtTheLimits) {
    open_window();
    struct Case {
        const char* value;
        const char* grade;
    };
    // 碱解氮: L1 .. L5 = 30, 60, 90, 120, 150.
    const Case cases[] = {{"0", "极低"}, {"30", "极低"}, {"31", "低"},   {"60", "低"},   {"90", "较低"},
                          {"91", "中等"}, {"120", "中等"}, {"150", "较高"}, {"151", "高"}, {"-5", "极低"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        type("编辑框8碱解氮", QString::fromUtf8(c.value));
        EXPECT_EQ(label_text(*window, "透明标签_氮丰缺"),
                  QStringLiteral("养分丰缺指标 氮：【") + QString::fromUtf8(c.grade) + QStringLiteral("】"));
    }
    // Setting the box text counts as an operator change, which sets the changed flag that later
    // decides whether the plot is stored.
    EXPECT_EQ(state().soil.soil_data_changed, 1);
    // Clearing the box keeps the grade and the value.
    type("编辑框8碱解氮", QString());
    EXPECT_EQ(state().soil.soil_nitrogen, QStringLiteral("-5"));
    EXPECT_TRUE(shown(*window, "透明标签_氮丰缺"));
}

TEST_F(SoilTestWindowTest, SoilBoxesTakeOnlyDigitsAndMinus) {
    open_window();
    // Each character goes through the box's input handling, so "1a2-b.3" keeps only 1, 2, - and 3.
    QTest::keyClicks(box("编辑框10速效磷"), QStringLiteral("1a2-b.3"));
    EXPECT_EQ(box("编辑框10速效磷")->text(), QStringLiteral("12-3"));
}

TEST_F(SoilTestWindowTest, ANutrientWithoutGradeRowHidesItsLabel) {
    // The grade table loses its 速效磷 row. A phosphorus value then has nothing to be graded against,
    // yet it must still be recorded without ending the program.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from 土壤养分丰缺指标 where Title='速效磷'")));
    open_window();
    type("编辑框10速效磷", QStringLiteral("12"));
    EXPECT_FALSE(shown(*window, "透明标签_磷丰缺"));
    EXPECT_EQ(state().soil.soil_phosphorus, QStringLiteral("12"));
    EXPECT_EQ(program_ends, 0);
}

TEST_F(SoilTestWindowTest, SearchTextsThatAreRefused) {
    open_window();
    // An empty search stops at its own notice, shown in colour 255 at font size 18.
    EXPECT_EQ(notice_of([&] { search(QString()); }), kSearchTextEmpty);
    EXPECT_EQ(state().notice.notice_colour, 255);
    EXPECT_EQ(state().notice.notice_font_size, 18);
    // "12345" and a 17-digit number are numbers but not 18 long, so they are refused as ID cards.
    // A text ending in Y is not a number, so it runs as a name search; that search finds nothing
    // and asks for confirmation, which is answered no.
    for (const char* text : {"12345", "65010219800101123", "65010219800101123Y"}) {
        SCOPED_TRACE(text);
        const QString typed = QString::fromUtf8(text);
        if (typed.endsWith(QLatin1Char('Y'))) {  // not a number at all: a name
            confirming(false, [&] { search(typed); });
            continue;
        }
        EXPECT_EQ(notice_of([&] { search(typed); }), kWrongIdCard);
        EXPECT_EQ(state().notice.notice_font_size, 18);  // the text alone is set
    }
}

TEST_F(SoilTestWindowTest, AnIdCardEndingInXIsFoundInEitherCase) {
    // The stored ID ends in a lowercase x. Both typed cases must find it, and the customer state
    // keeps the stored spelling.
    store_plot({QStringLiteral("65010219800101123x"), QStringLiteral("李四"), QStringLiteral("南地"),
                QStringLiteral("70"), QStringLiteral("9"), QStringLiteral("120")});
    open_window();
    for (const char* typed : {"65010219800101123X", "65010219800101123x"}) {
        SCOPED_TRACE(typed);
        window->put_search_text(QString::fromUtf8(typed));
        QTest::keyClick(box("编辑框_身份证"), Qt::Key_Return);  // Enter in the search box searches
        EXPECT_TRUE(shown(*window, "组合框_地块"));
        EXPECT_EQ(state().customer.customer_name, QStringLiteral("李四"));
        EXPECT_EQ(state().customer.customer_id_card, QStringLiteral("65010219800101123x"));
    }
}

TEST_F(SoilTestWindowTest, ANameSearchFindsEveryFarmerAndTheChosenPlotDecidesTheFarmer) {
    // "张" matches 张三 and 张伟 but not 王五, so the list holds two plots. Each farmer owns only one of
    // them, which is why the count label says 1.
    store_plot(kZhangEast);
    store_plot({QStringLiteral("650102198001015678"), QStringLiteral("张伟"), QStringLiteral("北地"),
                QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("90")});
    store_plot({QStringLiteral("650102198001019999"), QStringLiteral("王五"), QStringLiteral("南地"),
                QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
    open_window();
    search(QStringLiteral("张"));
    auto* plots = window->control<QComboBox>(QStringLiteral("组合框_地块"));
    ASSERT_EQ(plots->count(), 2);
    EXPECT_EQ(plots->itemText(0), QStringLiteral("北地"));  // newest first
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("张伟"));
    EXPECT_EQ(label_text(*window, "透明标签_地块"), QStringLiteral("【张伟】您有【1】块土地\n请选择要配肥的土地"));

    // Choosing the second plot switches the customer to that plot's owner and loads that owner's
    // soil values.
    QTest::keyClick(plots, Qt::Key_Down);
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("张三"));
    EXPECT_EQ(state().customer.customer_id_card, kZhangId);
    EXPECT_EQ(label_text(*window, "透明标签_地块"), QStringLiteral("【张三】您有【1】块土地\n请选择要配肥的土地"));
    EXPECT_EQ(box("编辑框8碱解氮")->text(), QStringLiteral("80"));
}

// A farmer's name as stored, tags and all: a label would take it for markup and show it otherwise.
TEST_F(SoilTestWindowTest, AFarmersNameHoldingTagsShowsAsStored) {
    store_plot({kZhangId, QStringLiteral("<i>张三</i>"), QStringLiteral("东地"), QStringLiteral("80"),
                QStringLiteral("15"), QStringLiteral("150")});
    open_window();
    search(kZhangId);
    // shown_text reads what the label displays, so the tags must reach the screen as plain text.
    EXPECT_EQ(shown_text(*window->control<QLabel>(QStringLiteral("透明标签_地块"))),
              QStringLiteral("【<i>张三</i>】您有【1】块土地\n请选择要配肥的土地"));
}

TEST_F(SoilTestWindowTest, ANameSearchTakesPercentAndUnderscoreLiterally) {
    // Each name has a near twin that a LIKE wildcard would also match: "100%" must not match
    // "1000", and "a_" must not match "axb".
    store_plot({QStringLiteral("650102198001010001"), QStringLiteral("100%纯"), QStringLiteral("甲"), QStringLiteral("1"),
                QStringLiteral("1"), QStringLiteral("1")});
    store_plot({QStringLiteral("650102198001010002"), QStringLiteral("1000"), QStringLiteral("乙"), QStringLiteral("1"),
                QStringLiteral("1"), QStringLiteral("1")});
    store_plot({QStringLiteral("650102198001010003"), QStringLiteral("a_b"), QStringLiteral("丙"), QStringLiteral("1"),
                QStringLiteral("1"), QStringLiteral("1")});
    store_plot({QStringLiteral("650102198001010004"), QStringLiteral("axb"), QStringLiteral("丁"), QStringLiteral("1"),
                QStringLiteral("1"), QStringLiteral("1")});
    open_window();
    auto* plots = window->control<QComboBox>(QStringLiteral("组合框_地块"));
    search(QStringLiteral("100%"));
    ASSERT_EQ(plots->count(), 1);
    EXPECT_EQ(plots->itemText(0), QStringLiteral("甲"));
    search(QStringLiteral("a_"));
    ASSERT_EQ(plots->count(), 1);
    EXPECT_EQ(plots->itemText(0), QStringLiteral("丙"));
}

TEST_F(SoilTestWindowTest, NothingFoundAsksAndTheAnswerShowsOrKeepsTheNewFarmerBoxes) {
    store_plot(kZhangEast);
    open_window();
    // A loaded farmer and a typed yield come first, so the test can check what a later failed
    // search clears.
    search(kZhangId);
    type("编辑框9目标产量", QStringLiteral("400"));
    // "赵六" finds no one. Answering no keeps the new-farmer boxes hidden, empties the plot label
    // and the soil values, and leaves the search text as the customer's ID card.
    confirming(false, [&] { search(QStringLiteral("赵六")); });
    EXPECT_FALSE(shown(*window, "组合框_地块"));
    EXPECT_FALSE(shown(*window, "编辑框_姓名"));
    EXPECT_TRUE(label_text(*window, "透明标签_地块").isEmpty());
    EXPECT_EQ(state().customer.customer_id_card, QStringLiteral("赵六"));
    EXPECT_EQ(box("编辑框8碱解氮")->text(), QString());
    EXPECT_EQ(state().soil.soil_nitrogen, QString());
    // No message box was shown besides the confirmation.
    ASSERT_EQ(dialogs.messages().size(), 0u);

    // Answering yes shows the name and plot name boxes, empty and with their placeholders.
    confirming(true, [&] { search(QStringLiteral("650102198001017777")); });
    EXPECT_TRUE(shown(*window, "编辑框_姓名"));
    EXPECT_TRUE(shown(*window, "编辑框_土地名称"));
    EXPECT_EQ(box("编辑框_姓名")->placeholderText(), QStringLiteral("*输入姓名(必填)"));
    EXPECT_EQ(box("编辑框_土地名称")->placeholderText(), QStringLiteral("输入土地名称"));
    EXPECT_EQ(box("编辑框_土地名称")->text(), QString());  // the stored plot's name is gone
}

// A second confirmed search must not carry over the name and plot name typed for the first one.
TEST_F(SoilTestWindowTest, ANewSearchEmptiesTheNameBoxes) {
    open_window();
    confirming(true, [&] { search(QStringLiteral("650102198001017777")); });
    type("编辑框_姓名", QStringLiteral("赵六"));
    type("编辑框_土地名称", QStringLiteral("河滩地"));
    confirming(true, [&] { search(QStringLiteral("650102198001018888")); });
    EXPECT_EQ(box("编辑框_姓名")->text(), QString());
    EXPECT_EQ(box("编辑框_土地名称")->text(), QString());
}

TEST_F(SoilTestWindowTest, TheChecksOfComputeInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(SoilTestWindowTest&)> spoil;
        QString notice;
    };
    // Builds a spoiling step that sets one box to the given text.
    const auto set = [](const char* box_name, const char* text) {
        return [=](SoilTestWindowTest& t) { t.type(box_name, QString::fromUtf8(text)); };
    };
    // Each case starts from a complete new farmer and spoils one or more fields. The checks run in
    // this order: search text, name, ID card, soil values, yield, area. When two fields are
    // spoiled, the notice names the earlier check.
    const Case cases[] = {
        {"search box empty", set("编辑框_身份证", ""), kSearchTextEmpty},
        {"name missing", set("编辑框_姓名", ""), kEnterName},
        {"search box edited to a short number", set("编辑框_身份证", "123"), kWrongIdCard},
        {"name search without an 18-byte ID card",
         [](SoilTestWindowTest& t) {
             // The search box holds a name and the name box holds a 17-digit number, so the ID
             // card check refuses it.
             t.type("编辑框_身份证", QStringLiteral("赵六"));
             t.type("编辑框_姓名", QStringLiteral("65010219800101777"));
         },
         kWrongIdCard},
        {"no soil value",
         [](SoilTestWindowTest& t) {
             // All three soil boxes are emptied, so no soil value is left.
             for (const char* b : {"编辑框8碱解氮", "编辑框10速效磷", "编辑框1速效钾"}) t.type(b, QString());
         },
         kEnterSoilValues},
        {"yield empty", set("编辑框9目标产量", ""), kEnterTargetYield},
        {"yield not a number", set("编辑框9目标产量", "四百"), kEnterTargetYield},
        {"yield with trailing text", set("编辑框9目标产量", "400kg"), kEnterTargetYield},
        {"yield negative", set("编辑框9目标产量", "-1"), kEnterTargetYield},
        {"yield infinite", set("编辑框9目标产量", "inf"), kEnterTargetYield},
        {"yield overflowing single precision", set("编辑框9目标产量", "1e40"), kEnterTargetYield},
        {"area empty", set("编辑框_土地面积", ""), kEnterArea},
        {"area zero", set("编辑框_土地面积", "0"), kEnterArea},
        {"area not a number", set("编辑框_土地面积", "十"), kEnterArea},
        // Two spoiled fields: the earlier check speaks.
        {"search box empty and no soil value",
         [](SoilTestWindowTest& t) {
             t.type("编辑框_身份证", QString());
             for (const char* b : {"编辑框8碱解氮", "编辑框10速效磷", "编辑框1速效钾"}) t.type(b, QString());
         },
         kSearchTextEmpty},
        {"short number in the search box and name missing",
         [](SoilTestWindowTest& t) {
             t.type("编辑框_身份证", QStringLiteral("123"));
             t.type("编辑框_姓名", QString());
         },
         kWrongIdCard},
        {"name missing and yield empty",
         [](SoilTestWindowTest& t) {
             t.type("编辑框_姓名", QString());
             t.type("编辑框9目标产量", QString());
         },
         kEnterName},
        {"no soil value and yield empty",
         [](SoilTestWindowTest& t) {
             for (const char* b : {"编辑框8碱解氮", "编辑框10速效磷", "编辑框1速效钾"}) t.type(b, QString());
             t.type("编辑框9目标产量", QString());
         },
         kEnterSoilValues},
        {"soil value not a number and area empty",
         [](SoilTestWindowTest& t) {
             // "1-5" passes the box's character filter but is not a number, and it is refused
             // before the empty area is reached.
             t.type("编辑框10速效磷", QStringLiteral("1-5"));
             t.type("编辑框_土地面积", QString());
         },
         kEnterSoilValues},
        {"yield empty and area empty",
         [](SoilTestWindowTest& t) {
             t.type("编辑框9目标产量", QString());
             t.type("编辑框_土地面积", QString());
         },
         kEnterTargetYield},
        {"yield overflowing single precision and area empty",
         [](SoilTestWindowTest& t) {
             t.type("编辑框9目标产量", QStringLiteral("1e40"));
             t.type("编辑框_土地面积", QString());
         },
         kEnterTargetYield},
        {"full-width digits are numbers", set("编辑框9目标产量", "４００"), QStringLiteral("<none>")},
        {"yield 0 computes a need of 0", set("编辑框9目标产量", "0"), QStringLiteral("<none>")},
        {"everything filled in", [](SoilTestWindowTest&) {}, QStringLiteral("<none>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda confines an ASSERT failure to its own case, so the windows are still closed
        // and the loop goes on to the next case.
        [&] {
            // The table is emptied so the 18-digit search always finds nothing and leads to the
            // new-farmer confirmation.
            ASSERT_TRUE(db.execute(QStringLiteral("delete from nhzl")));
            open_window();
            confirming(true, [&] { search(QStringLiteral("650102198001017777")); });
            fill_new_farmer();
            c.spoil(*this);
            // The 选择肥料配方 button must become enabled exactly when compute shows no notice.
            EXPECT_EQ(notice_of([&] { press_compute(); }), c.notice);
            const bool passed = window->control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方"))->isEnabled();
            EXPECT_EQ(passed, c.notice == QStringLiteral("<none>"));
        }();
        // Closing every window lets the next case open a fresh window instead of reusing the
        // spoiled one.
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

TEST_F(SoilTestWindowTest, ANewPlotIsStoredOnceAndUpdatedByTheNextCompute) {
    open_window();
    confirming(true, [&] { search(QStringLiteral("650102198001017777")); });
    // Both kinds of quote in the name must be stored and found again unchanged.
    type("编辑框_姓名", QStringLiteral("O'Brien \"老赵\""));
    type("编辑框8碱解氮", QStringLiteral("80"));
    type("编辑框10速效磷", QStringLiteral("15"));
    type("编辑框1速效钾", QStringLiteral("150"));
    type("编辑框9目标产量", QStringLiteral("400"));
    type("编辑框_土地面积", QStringLiteral("12.5"));
    const int before = plot_rows();
    EXPECT_EQ(notice_of([&] { press_compute(); }), QStringLiteral("<none>"));
    ASSERT_EQ(plot_rows(), before + 1);
    // The largest ID is the row this compute just inserted.
    const long long row = plot_field(-1, QStringLiteral("max(ID)")).toLongLong();
    EXPECT_EQ(plot_field(row, QStringLiteral("xingming")), QStringLiteral("O'Brien \"老赵\""));
    // No plot name was typed, so the stored plot name is the farmer's name followed by 的土地.
    EXPECT_EQ(plot_field(row, QStringLiteral("dizhi")), QStringLiteral("O'Brien \"老赵\"的土地"));
    EXPECT_EQ(plot_field(row, QStringLiteral("sfz")), QStringLiteral("650102198001017777"));
    EXPECT_EQ(plot_field(row, QStringLiteral("riqi")), QStringLiteral("2024-03-07"));
    EXPECT_EQ(plot_field(row, QStringLiteral("jianjiedan")), QStringLiteral("80"));
    EXPECT_EQ(plot_field(row, QStringLiteral("dikuaibiaoming")), state().customer.plot_identifier);
    // A new plot's identifier is the formatted Unix time from the fixed clock, and the same value
    // goes into dikuaibiaoming.
    EXPECT_EQ(state().customer.plot_identifier, format_unix_timestamp());
    EXPECT_EQ(state().customer.plot_area, QStringLiteral("12.5"));
    // A successful store clears the changed flag, which is why the next unchanged compute stores
    // nothing.
    EXPECT_EQ(state().soil.soil_data_changed, 0);

    // Computed again unchanged: nothing stored; changed: the same row takes the new value.
    EXPECT_EQ(notice_of([&] { press_compute(); }), QStringLiteral("<none>"));
    type("编辑框8碱解氮", QStringLiteral("95"));
    EXPECT_EQ(notice_of([&] { press_compute(); }), QStringLiteral("<none>"));
    EXPECT_EQ(plot_rows(), before + 1);
    EXPECT_EQ(plot_field(row, QStringLiteral("jianjiedan")), QStringLiteral("95"));

    // Another plot name is another plot.
    type("编辑框_土地名称", QStringLiteral("新地"));
    type("编辑框8碱解氮", QStringLiteral("96"));
    EXPECT_EQ(notice_of([&] { press_compute(); }), QStringLiteral("<none>"));
    EXPECT_EQ(plot_rows(), before + 2);
    EXPECT_NE(plot_field(-1, QStringLiteral("max(ID)")).toLongLong(), row);

    // The farmer with the quote is found again by name.
    search(QStringLiteral("O'Brien"));
    EXPECT_EQ(window->control<QComboBox>(QStringLiteral("组合框_地块"))->count(), 2);
}

TEST_F(SoilTestWindowTest, AStoredPlotIsWrittenBackOnlyWhenTheOperatorChangedIt) {
    const long long id = store_plot(kZhangEast);
    open_window();
    search(kZhangId);
    type("编辑框9目标产量", QStringLiteral("400"));
    type("编辑框_土地面积", QStringLiteral("3"));
    EXPECT_EQ(notice_of([&] { press_compute(); }), QStringLiteral("<none>"));
    // An unchanged loaded plot keeps its seeded date, so computing alone does not write it back.
    // Its identifier is the row ID.
    EXPECT_EQ(plot_field(id, QStringLiteral("riqi")), QStringLiteral("2020-01-01"));
    EXPECT_EQ(state().customer.plot_identifier, QString::number(id));

    // Changing phosphorus sets the changed flag, so the next compute updates the same row with
    // today's date and the new value.
    type("编辑框10速效磷", QStringLiteral("18"));
    EXPECT_EQ(notice_of([&] { press_compute(); }), QStringLiteral("<none>"));
    EXPECT_EQ(plot_field(id, QStringLiteral("riqi")), QStringLiteral("2024-03-07"));
    EXPECT_EQ(plot_field(id, QStringLiteral("suxiaoling")), QStringLiteral("18"));
    EXPECT_EQ(plot_rows(), 1);
}

TEST_F(SoilTestWindowTest, AFailedStoreIsReportedAndTheNeedStillComputed) {
    // The trigger makes every insert into nhzl fail.
    ASSERT_TRUE(db.execute(QStringLiteral(
        "create trigger no_new_plots before insert on nhzl begin select raise(abort, 'refused'); end")));
    open_window();
    confirming(true, [&] { search(QStringLiteral("650102198001017777")); });
    fill_new_farmer();
    // The failed store shows a message box instead of a notice, and the need is still shown.
    EXPECT_EQ(notice_of([&] { press_compute(); }), QStringLiteral("<none>"));
    EXPECT_EQ(dialogs.message_texts(), QStringList({kPlotNotStored}));
    EXPECT_EQ(plot_rows(), 0);
    EXPECT_EQ(box("编辑框1纯氮")->text(), QStringLiteral("23.4"));
    // The flag stays set because the plot never reached the table.
    EXPECT_EQ(state().soil.soil_data_changed, 1);  // still to be stored
}

TEST_F(SoilTestWindowTest, TheNeedOnTheSeedData) {
    struct Case {
        const char* name;
        int irrigation;  // 0: left at 请选择
        const char *n, *p, *k, *ratio;
    };
    // Choosing drip lowers each need, for example nitrogen from 23.4 to 21.4.
    const Case cases[] = {
        {"drip", irrigation_choice_drip, "21.4", "5.7", "6.8", "1:0.27:0.32"},
        {"no irrigation picked", 0, "23.4", "6.2", "7.8", "1:0.26:0.33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_plot(kZhangEast);
        open_window();
        search(kZhangId);
        if (c.irrigation != 0) {
            // Clicking the irrigation combo box opens IrrigationDialog, and the handler answers it
            // with 滴灌.
            auto pick = when_window_opens<IrrigationDialog>([](IrrigationDialog& d) {
                QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮1滴灌")), Qt::LeftButton);
            });
            QTest::mouseClick(window->control<DialogComboBox>(QStringLiteral("组合框2灌溉方式")), Qt::LeftButton);
        }
        type("编辑框9目标产量", QStringLiteral("400"));
        type("编辑框_土地面积", QStringLiteral("10"));
        EXPECT_EQ(notice_of([&] { press_compute(); }), QStringLiteral("<none>"));
        EXPECT_EQ(box("编辑框1纯氮")->text(), QString::fromUtf8(c.n));
        EXPECT_EQ(box("编辑框2纯磷")->text(), QString::fromUtf8(c.p));
        EXPECT_EQ(box("编辑框3纯钾")->text(), QString::fromUtf8(c.k));
        EXPECT_EQ(box("编辑框4氮磷钾比")->text(), QString::fromUtf8(c.ratio));
        EXPECT_FLOAT_EQ(state().need.nitrogen_need, QString::fromUtf8(c.n).toFloat());
        EXPECT_TRUE(window->control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方"))->isEnabled());
        WindowManager::instance().close_all_windows_now();
        settle();
        // The irrigation choice lives in the program state, not in the window, so it is reset here
        // and the next case starts at 请选择.
        state().picker.irrigation_choice = 0;
    }
}

TEST_F(SoilTestWindowTest, AdjustmentSettingsScaleTheNeed) {
    state().settings.nitrogen_coefficient = QStringLiteral("1");
    // A coefficient of "1" scales nitrogen up and "-1" scales potassium down, while phosphorus,
    // with no coefficient set, keeps 6.2.
    state().settings.potassium_coefficient = QStringLiteral("-1");
    store_plot(kZhangEast);
    open_window();
    search(kZhangId);
    type("编辑框9目标产量", QStringLiteral("400"));
    type("编辑框_土地面积", QStringLiteral("10"));
    press_compute();
    // 23.4 x 1.1 and 7.8 x 0.99, in single precision.
    EXPECT_EQ(box("编辑框1纯氮")->text(), QStringLiteral("25.74"));
    EXPECT_EQ(box("编辑框2纯磷")->text(), QStringLiteral("6.2"));
    EXPECT_EQ(box("编辑框3纯钾")->text(), QStringLiteral("7.722"));
    // Computing reads the coefficient but leaves the setting as it was.
    EXPECT_EQ(state().settings.nitrogen_coefficient, QStringLiteral("1"));
}

TEST_F(SoilTestWindowTest, TheCropPickerSetsTheCropAndEscKeepsTheLastChoiceOfTheRun) {
    open_window();
    auto* crops = window->control<DialogComboBox>(QStringLiteral("组合框1作物种类"));
    // The handler is registered first, then Space on the combo box opens the picker.
    const auto pick = [&](std::function<void(CropPickerDialog&)> act) {
        auto dialog = when_window_opens<CropPickerDialog>(std::move(act));
        QTest::keyClick(crops, Qt::Key_Space);
        EXPECT_TRUE(dialog->happened());
        settle();
    };
    // Esc before any choice: item 0, even while the default crop was in force.
    crops->setCurrentIndex(3);
    pick([](CropPickerDialog& d) {
        auto* list = d.control<QListWidget>(QStringLiteral("超级列表框1"));
        EXPECT_GE(list->count(), 14);
        // The picker keeps one 64 by 64 image per list item in the program state.
        EXPECT_EQ(state().picker.crop_image_list.size(), list->count());
        EXPECT_EQ(state().picker.crop_image_list.front().size(), QSize(64, 64));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(crops->currentIndex(), 0);
    EXPECT_EQ(state().customer.crop_name, crops->itemText(0));
    EXPECT_TRUE(crops->isEnabled());

    pick([](CropPickerDialog& d) {
        auto* list = d.control<QListWidget>(QStringLiteral("超级列表框1"));
        const QRect item = list->visualItemRect(list->item(2));
        // Clicking the third item records choice 2 and selects the same index in the combo box.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    });
    EXPECT_EQ(state().picker.crop_picker_choice, 2);
    EXPECT_EQ(crops->currentIndex(), 2);
    EXPECT_EQ(state().customer.crop_name, crops->itemText(2));

    // After a choice, Esc returns to the last choice of the run (2), not to the index set just
    // before opening (5).
    crops->setCurrentIndex(5);
    pick([](CropPickerDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(crops->currentIndex(), 2);
    EXPECT_EQ(state().customer.crop_name, crops->itemText(2));
}

TEST_F(SoilTestWindowTest, TheIrrigationDialogSetsTheMethodAndEscKeepsTheLastChoiceOfTheRun) {
    open_window();
    auto* irrigation = window->control<DialogComboBox>(QStringLiteral("组合框2灌溉方式"));
    const auto pick = [&](const char* button) {
        auto dialog = when_window_opens<IrrigationDialog>([button](IrrigationDialog& d) {
            if (button)
                QTest::mouseClick(d.control<QPushButton>(QString::fromUtf8(button)), Qt::LeftButton);
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(irrigation, Qt::LeftButton);
        EXPECT_TRUE(dialog->happened());
        settle();
    };
    // Esc before any choice leaves index 0 and 请选择.
    pick(nullptr);
    EXPECT_EQ(irrigation->currentIndex(), 0);
    EXPECT_EQ(state().customer.irrigation_method, QStringLiteral("请选择"));
    pick("按钮2漫灌");
    EXPECT_EQ(state().customer.irrigation_method, QStringLiteral("漫灌(沟、畦灌)"));
    pick("按钮1滴灌");
    EXPECT_EQ(state().customer.irrigation_method, QStringLiteral("滴灌"));
    // Esc after choosing drip keeps drip at index 1.
    pick(nullptr);
    EXPECT_EQ(irrigation->currentIndex(), 1);
    EXPECT_EQ(state().customer.irrigation_method, QStringLiteral("滴灌"));
    // Neither the wheel nor the arrow keys change it behind the program's back.
    QTest::keyClick(irrigation, Qt::Key_Down);
    EXPECT_EQ(irrigation->currentIndex(), 1);
}

TEST_F(SoilTestWindowTest, LeavingOpensTheMainWindow) {
    // The return button, the home button and Esc must each open the home window once and close the
    // soil test window. A mouse press alone is enough for the picture buttons.
    for (const char* way : {"图形按钮18返回", "图形按钮19返回首页", "Esc"}) {
        SCOPED_TRACE(way);
        homes_opened = 0;
        open_window();
        if (QString::fromUtf8(way) == QStringLiteral("Esc"))
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::mousePress(window->control<PictureButton>(QString::fromUtf8(way)), Qt::LeftButton);
        settle();
        EXPECT_EQ(homes_opened, 1);
        EXPECT_EQ(find_window<SoilTestWindow>(), nullptr);
    }
}

TEST_F(SoilTestWindowTest, ChoosingTheFormulaOpensTheFertilizerSelection) {
    store_plot(kZhangEast);
    open_window();
    search(kZhangId);
    type("编辑框9目标产量", QStringLiteral("400"));
    type("编辑框_土地面积", QStringLiteral("10"));
    press_compute();
    auto* choose = window->control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方"));
    ASSERT_TRUE(choose->isEnabled());
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_FALSE(choose->isEnabled());
    settle();
    EXPECT_NE(find_window<FertilizerSelectionWindow>(), nullptr);
    EXPECT_EQ(find_window<SoilTestWindow>(), nullptr);
    EXPECT_EQ(homes_opened, 0);
    EXPECT_FLOAT_EQ(state().need.nitrogen_need, 23.4f);
}

TEST_F(SoilTestWindowTest, TheFertilizerSelectionsWayBackSearchesAndComputesAgain) {
    store_plot(kZhangEast);
    // A new window has no yield yet: 计算 stops at its notice.
    EXPECT_EQ(notice_of([&] { reopen_soil_test_window(kZhangId); }), kEnterTargetYield);
    // The fixture pointer is taken from the reopened window so box() can read it.
    window = find_window<SoilTestWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(box("编辑框_身份证")->text(), kZhangId);
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("张三"));
    EXPECT_EQ(box("编辑框8碱解氮")->text(), QStringLiteral("80"));
}

TEST(CropTiles, APictureIsStretchedAndAMissingOneIsBlank) {
    // Empty bytes give a white 64 by 64 tile.
    const QImage blank = crop_tile({});
    EXPECT_EQ(blank.size(), QSize(64, 64));
    EXPECT_EQ(blank.pixelColor(10, 10), QColor(Qt::white));
    // A 128 by 128 red picture is scaled to fill the 64 by 64 tile, so even the last pixel is red.
    QImage red(128, 128, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    const QImage tile = crop_tile(png);
    EXPECT_EQ(tile.size(), QSize(64, 64));
    EXPECT_EQ(tile.pixelColor(63, 63), QColor(Qt::red));
    // Bytes that cannot be decoded give the same white tile as empty input.
    EXPECT_EQ(crop_tile(QByteArray("not a picture")).pixelColor(32, 32), QColor(Qt::white));
}

}  // namespace
}  // namespace korvelin::testing

namespace korvelin::testing {
namespace {

TEST_F(SoilTestWindowTest, TheMainWindowsFormulaSaleButtonOpensItAndEscLeadsBack) {
    // The main window's 超级按钮2 opens the soil test window, closes the main window and clears the
    // customer's ID card and name. Esc then leads back to the main window.
    register_work_windows();
    state().session.current_operator = QStringLiteral("张三");
    state().customer.customer_id_card = QStringLiteral("650102198001011234");
    state().customer.customer_name = QStringLiteral("李四");
    MainWindow* main = open<MainWindow>();
    ASSERT_NE(main, nullptr);
    QTest::mouseClick(main->control<QToolButton>(QStringLiteral("超级按钮2")), Qt::LeftButton);
    settle();
    window = find_window<SoilTestWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(find_window<MainWindow>(), nullptr);
    EXPECT_TRUE(state().customer.customer_id_card.isEmpty());
    EXPECT_TRUE(state().customer.customer_name.isEmpty());

    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(find_window<SoilTestWindow>(), nullptr);
    EXPECT_NE(find_window<MainWindow>(), nullptr);
    // TearDown does not reset the work window openers or the soil test return, so the test clears
    // them itself along with the home opener.
    for (WorkArea area : {WorkArea::formula_sale, WorkArea::direct_sale, WorkArea::back_office})
        set_work_window_opener(area, {});
    set_soil_test_return({});
    set_home_window_opener({});
}

}  // namespace
}  // namespace korvelin::testing
