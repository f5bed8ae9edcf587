// 计算 of the soil test window beyond its notices: which nhzl rows a press leaves, that the need
// shown belongs to the inputs it was computed from, that a refused press sets and stores nothing,
// that soil values are whole numbers, and the plot count of an ID-card search.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "formula/crop_picker_dialog.h"
#include "formula/fertilizer_selection_window.h"
#include "formula/irrigation_dialog.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/picture_button.h"
#include "support/typing.h"
#include "soil_test_window_fixture.h"
#include "support/modal_helper.h"

namespace korvelin::testing {
namespace {

const QString kNewId = QStringLiteral("650102198001017777");
const QString kNone = QStringLiteral("<none>");
const QString kZhangId = QStringLiteral("650102198001011234");
// These plots are stored with store_plot in several tests. Where a test needs it, 张三 also gets a
// second plot next to kZhangEast.
const StoredPlot kZhangEast{kZhangId, QStringLiteral("张三"), QStringLiteral("东地"), QStringLiteral("80"),
                            QStringLiteral("15"), QStringLiteral("150")};
const StoredPlot kLiSouth{QStringLiteral("650102198001015555"), QStringLiteral("李四"), QStringLiteral("南地"),
                          QStringLiteral("30"), QStringLiteral("5"), QStringLiteral("201")};
// The need of kZhangEast at yield 400 with the default crop and no irrigation picked.
const std::string kZhangEastNeed = "23.4|6.2|7.8|1:0.26:0.33";
// The result texts when no need is shown: four empty fields, joined like those of kZhangEastNeed.
// In that constant the last field matches 1 : 6.2/23.4 : 7.8/23.4 to two places.
const std::string kNoNeed = "|||";

// Compared as std::string, so a failed EXPECT_EQ prints readable text.
std::string text(const QString& t) { return t.toStdString(); }

// Every nhzl row as "sfz/xingming/dizhi/jianjiedan", in ID order, joined by "; ".
std::string rows_of(SoilTestWindowTest& t) {
    QStringList rows;
    // Probes each ID from 1 to max(ID) and skips IDs whose count is 0, so deleted IDs leave no
    // entry. If max(ID) reads as no number, toInt gives 0 and the result is empty.
    const int last = t.plot_field(-1, QStringLiteral("max(ID)")).toInt();
    for (int id = 1; id <= last; ++id) {
        if (t.plot_field(id, QStringLiteral("count(*)")).toInt() == 0) continue;
        QStringList fields;
        for (const char* f : {"sfz", "xingming", "dizhi", "jianjiedan"})
            fields << t.plot_field(id, QString::fromLatin1(f));
        rows << fields.join(QLatin1Char('/'));
    }
    return rows.join(QStringLiteral("; ")).toStdString();
}

// Each case starts from an empty nhzl with one computed new farmer, makes one edit and computes
// again. A new name, plot name or ID card adds a second row, and an unchanged press adds none. A
// plot name put back before a soil value is corrected updates the first row instead of adding one.
TEST_F(SoilTestWindowTest, ANewFarmerOrPlotIsStoredOnceUnderWhatTheWindowShows) {
    // The row a first 计算 stores, with the boxes as fill_new_farmer leaves them.
    const std::string first = text(kNewId) + "/赵六/河滩地/80";
    struct Case {
        const char* name;
        std::function<void(SoilTestWindowTest&)> edit;
        std::string rows;
    };
    const Case cases[] = {
        {"computed again unchanged", [](SoilTestWindowTest&) {}, first},
        {"another name",
         [](SoilTestWindowTest& t) { t.retype("编辑框_姓名", QStringLiteral("钱七")); },
         first + "; " + text(kNewId) + "/钱七/河滩地/80"},
        {"another plot name",
         [](SoilTestWindowTest& t) { t.retype("编辑框_土地名称", QStringLiteral("沙地")); },
         first + "; " + text(kNewId) + "/赵六/沙地/80"},
        {"another ID-card number in the search box",
         [](SoilTestWindowTest& t) { t.retype("编辑框_身份证", QStringLiteral("650102198001018888")); },
         first + "; 650102198001018888/赵六/河滩地/80"},
        {"plot name edited and put back, then a soil value corrected",
         [](SoilTestWindowTest& t) {
             t.retype("编辑框_土地名称", QStringLiteral("沙地"));
             t.retype("编辑框_土地名称", QStringLiteral("河滩地"));
             t.retype("编辑框8碱解氮", QStringLiteral("95"));
         },
         text(kNewId) + "/赵六/河滩地/95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda is invoked at once, so an ASSERT failure ends only this case. The windows are
        // still closed afterwards and the next case runs.
        [&] {
            ASSERT_TRUE(db.execute(QStringLiteral("delete from nhzl")));
            open_window();
            confirming(true, [&] { search(kNewId); });
            fill_new_farmer();
            ASSERT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
            ASSERT_EQ(rows_of(*this), first);

            c.edit(*this);
            EXPECT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
            EXPECT_EQ(rows_of(*this), c.rows);
            // The farmer billed is the one stored.
            const QStringList last =
                QString::fromStdString(c.rows).split(QStringLiteral("; ")).back().split(QLatin1Char('/'));
            EXPECT_EQ(text(state().customer.customer_id_card), text(last[0]));
            EXPECT_EQ(text(state().customer.customer_name), text(last[1]));
            EXPECT_EQ(text(state().customer.plot_name), text(last[2]));
            // And stored once: a further press with nothing changed adds nothing.
            EXPECT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
            EXPECT_EQ(rows_of(*this), c.rows);
        }();
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

// Each case stores 张三's two plots and 李四's plot, then computes 张三's east plot at yield 400 and
// area 10, then changes one input. Any change must clear the shown need and disable formula
// choice. The formula button must then open no window, and a new 计算 must make it usable again.
TEST_F(SoilTestWindowTest, TheNeedShownBelongsToTheInputsItWasComputedFrom) {
    struct Case {
        const char* name;
        std::function<void(SoilTestWindowTest&)> change;
    };
    // The lambda copies the two pointers. They point at string literals, so the lambda stays valid
    // after the factory returns.
    const auto retyped = [](const char* box_name, const char* text) {
        return [=](SoilTestWindowTest& t) { t.retype(box_name, QString::fromUtf8(text)); };
    };
    const Case cases[] = {
        {"another farmer searched", [](SoilTestWindowTest& t) { t.search(kLiSouth.id_card); }},
        {"another plot chosen",
         [](SoilTestWindowTest& t) {
             // Moves the plot box to another of 张三's plots.
             QTest::keyClick(t.window->control<QComboBox>(QStringLiteral("组合框_地块")), Qt::Key_Down);
         }},
        {"a soil value typed", retyped("编辑框10速效磷", "18")},
        {"a soil value cleared", retyped("编辑框1速效钾", "")},
        {"yield", retyped("编辑框9目标产量", "800")},
        {"area", retyped("编辑框_土地面积", "20")},
        {"crop",
         [](SoilTestWindowTest& t) {
             // The handler is registered before the combo box opens the dialog, and it clicks the
             // third item of the list. happened() shows the dialog really opened.
             auto pick = when_window_opens<CropPickerDialog>([](CropPickerDialog& d) {
                 auto* list = d.control<QListWidget>(QStringLiteral("超级列表框1"));
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                   list->visualItemRect(list->item(2)).center());
             });
             // Pressing Space on the crop combo box opens the picker.
             QTest::keyClick(t.window->control<DialogComboBox>(QStringLiteral("组合框1作物种类")), Qt::Key_Space);
             EXPECT_TRUE(pick->happened());
         }},
        {"irrigation",
         [](SoilTestWindowTest& t) {
             auto pick = when_window_opens<IrrigationDialog>([](IrrigationDialog& d) {
                 QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮1滴灌")), Qt::LeftButton);
             });
             QTest::mouseClick(t.window->control<DialogComboBox>(QStringLiteral("组合框2灌溉方式")),
                               Qt::LeftButton);
             EXPECT_TRUE(pick->happened());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {
            ASSERT_TRUE(db.execute(QStringLiteral("delete from nhzl")));
            store_plot(kZhangEast);
            store_plot({kZhangId, QStringLiteral("张三"), QStringLiteral("西地"), QStringLiteral("30"),
                        QStringLiteral("5"), QStringLiteral("201")});
            store_plot(kLiSouth);
            open_window();
            search(kZhangId);
            retype("编辑框9目标产量", QStringLiteral("400"));
            retype("编辑框_土地面积", QStringLiteral("10"));
            ASSERT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
            ASSERT_EQ(result_texts(), kZhangEastNeed);
            ASSERT_TRUE(choose_formula_enabled());

            c.change(*this);
            settle();
            EXPECT_EQ(result_texts(), kNoNeed);
            EXPECT_FALSE(choose_formula_enabled());
            QTest::mouseClick(window->control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方")), Qt::LeftButton);
            settle();
            // The button is disabled, so the click opens no selection window.
            ASSERT_EQ(find_window<FertilizerSelectionWindow>(), nullptr);

            // 计算 makes it usable again, for what the window now shows.
            EXPECT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
            EXPECT_TRUE(choose_formula_enabled());
            EXPECT_NE(result_texts(), kNoNeed);
            // The new need was computed from the area now in the box.
            EXPECT_EQ(state().customer.plot_area, box("编辑框_土地面积")->text());
        }();
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

// For a new farmer, typing into the name or plot name box after 计算 clears the need at once, with
// no second 计算.
TEST_F(SoilTestWindowTest, ANewFarmersNameOrPlotNameChangedTakesTheNeedAway) {
    for (const char* edited : {"编辑框_姓名", "编辑框_土地名称"}) {
        SCOPED_TRACE(edited);
        [&] {
            ASSERT_TRUE(db.execute(QStringLiteral("delete from nhzl")));
            open_window();
            confirming(true, [&] { search(kNewId); });
            fill_new_farmer();
            ASSERT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
            ASSERT_TRUE(choose_formula_enabled());
            type_text(box(edited), QStringLiteral("甲"));
            EXPECT_EQ(result_texts(), kNoNeed);
            EXPECT_FALSE(choose_formula_enabled());
        }();
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

TEST_F(SoilTestWindowTest, ComputingItselfKeepsTheNeedItShows) {
    // 计算 names an unnamed plot after the farmer: that is not the operator changing the plot.
    open_window();
    confirming(true, [&] { search(kNewId); });
    fill_new_farmer();
    // Clears the plot name box, which leaves 计算 to fill it.
    type("编辑框_土地名称", QString());
    EXPECT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
    // 计算 fills the empty plot name from the farmer's name and keeps the need.
    EXPECT_EQ(box("编辑框_土地名称")->text(), QStringLiteral("赵六的土地"));
    EXPECT_TRUE(choose_formula_enabled());
    EXPECT_NE(result_texts(), kNoNeed);
}

// Four refused inputs, each tried as the first 计算 and after a passing one. The name is also
// changed to 钱七. The press must leave the stored rows, the customer, the nitrogen need and the
// result texts as they were, with formula choice disabled.
TEST_F(SoilTestWindowTest, ARefusedComputeSetsAndStoresNothing) {
    struct Case {
        const char* name;
        const char* yield;
        const char* area;
        const char* nitrogen;
        QString notice;
    };
    // 1e40 reads as a number but makes the need overflow, so it is refused just like an incomplete
    // yield.
    const Case cases[] = {
        {"yield overflowing the need", "1e40", "20", "80", kEnterTargetYield},
        {"yield incomplete", "4e", "20", "80", kEnterTargetYield},
        {"area incomplete", "400", "2e", "80", kEnterArea},
        {"soil value not a number", "400", "20", "8-0", kEnterSoilValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool computed_before : {false, true}) {
            SCOPED_TRACE(computed_before ? "after a passing 计算" : "first 计算");
            [&] {
                ASSERT_TRUE(db.execute(QStringLiteral("delete from nhzl")));
                // Each round initializes the program variables again and sets the database file
                // again, so the snapshots below start from a fresh state.
                init_program_variables();
                state().shell.database_file = kSalesDatabaseFile;
                open_window();
                confirming(true, [&] { search(kNewId); });
                fill_new_farmer();
                if (computed_before) {
                    ASSERT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
                }
                const std::string rows = rows_of(*this);
                // Snapshots taken before the edits, to show that the refused press changed none of
                // them.
                const CurrentCustomer before = state().customer;
                const float need_before = state().need.nitrogen_need;

                retype("编辑框_姓名", QStringLiteral("钱七"));
                retype("编辑框9目标产量", QString::fromUtf8(c.yield));
                retype("编辑框_土地面积", QString::fromUtf8(c.area));
                retype("编辑框8碱解氮", QString::fromUtf8(c.nitrogen));
                EXPECT_EQ(text(notice_of([&] { press_compute(); })), text(c.notice));
                EXPECT_EQ(rows_of(*this), rows);
                EXPECT_EQ(text(state().customer.customer_name), text(before.customer_name));
                EXPECT_EQ(text(state().customer.customer_id_card), text(before.customer_id_card));
                EXPECT_EQ(text(state().customer.plot_name), text(before.plot_name));
                EXPECT_EQ(text(state().customer.plot_area), text(before.plot_area));
                EXPECT_EQ(text(state().customer.plot_identifier), text(before.plot_identifier));
                EXPECT_EQ(state().need.nitrogen_need, need_before);
                EXPECT_EQ(state().soil.soil_data_changed, 1);  // still to be stored
                EXPECT_FALSE(choose_formula_enabled());
                EXPECT_EQ(result_texts(), kNoNeed);
            }();
            WindowManager::instance().close_all_windows_now();
            settle();
        }
    }
}

TEST_F(SoilTestWindowTest, SoilValuesAreWholeNumbersNotBelowZero) {
    struct Case {
        const char* nitrogen;
        QString notice;
    };
    // A minus sign anywhere is refused. Leading zeros and an empty box are accepted. The box keeps
    // the text as typed in both cases.
    const Case cases[] = {
        {"8-0", kEnterSoilValues}, {"-80", kEnterSoilValues}, {"-", kEnterSoilValues}, {"80-", kEnterSoilValues},
        {"0", kNone},              {"080", kNone},            {"", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nitrogen);
        [&] {
            ASSERT_TRUE(db.execute(QStringLiteral("delete from nhzl")));
            open_window();
            confirming(true, [&] { search(kNewId); });
            fill_new_farmer();
            retype("编辑框8碱解氮", QString::fromUtf8(c.nitrogen));
            EXPECT_EQ(text(box("编辑框8碱解氮")->text()), c.nitrogen);  // the box took it
            EXPECT_EQ(text(notice_of([&] { press_compute(); })), text(c.notice));
            // One stored row when the press is accepted, none when it is refused.
            EXPECT_EQ(plot_rows(), c.notice == kNone ? 1 : 0);
        }();
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

TEST_F(SoilTestWindowTest, ASoilValueTypedWrongAndClearedIsNotStored) {
    // A cleared box keeps its last value for storing: that value must be a number too.
    open_window();
    confirming(true, [&] { search(kNewId); });
    fill_new_farmer();
    // After -80 and then an empty box, the press is still refused and nothing is stored until 70
    // is typed.
    retype("编辑框8碱解氮", QStringLiteral("-80"));
    retype("编辑框8碱解氮", QString());
    EXPECT_EQ(text(notice_of([&] { press_compute(); })), text(kEnterSoilValues));
    EXPECT_EQ(plot_rows(), 0);
    retype("编辑框8碱解氮", QStringLiteral("70"));
    EXPECT_EQ(text(notice_of([&] { press_compute(); })), text(kNone));
    EXPECT_EQ(rows_of(*this), text(kNewId) + "/赵六/河滩地/70");
}

// Two rows share 张三's ID card under different names. The search counts both, and the label takes
// the name of the selected plot.
TEST_F(SoilTestWindowTest, AnIdCardSearchCountsEveryRowFound) {
    store_plot(kZhangEast);
    store_plot({kZhangId, QStringLiteral("张叁"), QStringLiteral("西地"), QStringLiteral("30"), QStringLiteral("5"),
                QStringLiteral("201")});
    open_window();
    search(kZhangId);
    ASSERT_EQ(window->control<QComboBox>(QStringLiteral("组合框_地块"))->count(), 2);
    EXPECT_EQ(text(window->control<QLabel>(QStringLiteral("透明标签_地块"))->text()),
              "【张三】您有【2】块土地\n请选择要配肥的土地");
    // Selecting the second plot switches the customer to 张叁, while the count stays at 2.
    QTest::keyClick(window->control<QComboBox>(QStringLiteral("组合框_地块")), Qt::Key_Down);
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("张叁"));
    EXPECT_EQ(text(window->control<QLabel>(QStringLiteral("透明标签_地块"))->text()),
              "【张叁】您有【2】块土地\n请选择要配肥的土地");
}

}  // namespace
}  // namespace korvelin::testing
