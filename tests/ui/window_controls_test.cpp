// Every window's form holds every control its window looks up, by name and kind. A control the
// code uses and the form lacks (renamed in the form, mistyped in the code) would otherwise only
// show when the operator reaches that handler.
//
// A new window adds one row: how to make it, and the controls its code looks up (control<T>,
// on_key_down, on_left_button_down, find_control), with the kind it uses them as. Lookups made while
// the window is constructed are checked as well: any control not found there reports a critical
// message, which fails the test.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

#include "app/about_window.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/user_admin_window.h"
#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "formula/fertilizer_selection_window.h"
#include "formula/formula_bill_window.h"
#include "formula/crop_picker_dialog.h"
#include "formula/irrigation_dialog.h"
#include "formula/item_picker_dialog.h"
#include "formula/soil_test_window.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/picture_button.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/window.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

struct UsedControl {
    const char* name;
    const QMetaObject* kind;
};

struct WindowRow {
    const char* window;
    std::function<std::unique_ptr<Window>()> make;
    std::vector<UsedControl> controls;
};

template <class T>
std::function<std::unique_ptr<Window>()> make() {
    return [] { return std::unique_ptr<Window>(new T()); };
}

const QMetaObject* label = &QLabel::staticMetaObject;
const QMetaObject* push_button = &QPushButton::staticMetaObject;
const QMetaObject* tool_button = &QToolButton::staticMetaObject;
const QMetaObject* line_edit = &QLineEdit::staticMetaObject;
const QMetaObject* radio_button = &QRadioButton::staticMetaObject;
const QMetaObject* group_box = &QGroupBox::staticMetaObject;
const QMetaObject* combo_box = &QComboBox::staticMetaObject;
const QMetaObject* list_widget = &QListWidget::staticMetaObject;
const QMetaObject* grid = &GridWidget::staticMetaObject;
const QMetaObject* dialog_combo = &DialogComboBox::staticMetaObject;
const QMetaObject* picture_button = &PictureButton::staticMetaObject;

const std::vector<WindowRow>& windows() {
    static const std::vector<WindowRow> rows = {
        {"MainWindow", make<MainWindow>(),
         {{"超级按钮1", tool_button}, {"超级按钮2", tool_button}, {"超级按钮3", tool_button},
          {"透明标签1", label}, {"透明标签_销售店", label}}},
        {"AboutWindow", make<AboutWindow>(), {{"透明标签1", label}}},
        {"LoginWindow", make<LoginWindow>(),
         {{"组合框_用户名", combo_box}, {"编辑框_密码", line_edit}, {"按钮_登录", push_button},
          {"按钮_注销", push_button}, {"分组框1", group_box}, {"透明标签3", label}}},
        {"UserAdminWindow", make<UserAdminWindow>(),
         {{"列表框1", list_widget}, {"编辑框_用户名", line_edit}, {"编辑框_密码1", line_edit},
          {"编辑框_密码2", line_edit}, {"单选框1", radio_button}, {"单选框2", radio_button},
          {"按钮_注册", push_button}, {"按钮_修改密码", push_button}, {"按钮_修改密码1", push_button},
          {"按钮_删除", push_button}, {"按钮_显示", push_button}}},
        {"NoticeDialog", make<NoticeDialog>(), {{"透明标签1", label}, {"图形按钮1", push_button}}},
        {"ConfirmDialog", make<ConfirmDialog>(),
         {{"透明标签1", label}, {"透明标签2", label}, {"透明标签3", label}}},
        // The slots' own controls come from the slot table; the selection window's tests reach
        // every one of them.
        {"FertilizerSelectionWindow", make<FertilizerSelectionWindow>(),
         {{"图形按钮17", tool_button}, {"图形按钮18", tool_button}, {"图形按钮19", tool_button},
          {"组合框1三元肥", combo_box}, {"编辑框三元肥价格", line_edit}}},
        {"FormulaBillWindow", make<FormulaBillWindow>(),
         {{"高级表格", grid}, {"按钮1", push_button}, {"按钮2", push_button}, {"按钮3", push_button}}},
        {"ItemPickerDialog", make<ItemPickerDialog>(), {{"标签1", label}, {"单选框模板", radio_button}}},
        {"SoilTestWindow", make<SoilTestWindow>(),
         {{"编辑框_身份证", line_edit}, {"按钮_查询", push_button}, {"编辑框_姓名", line_edit},
          {"编辑框_土地名称", line_edit}, {"透明标签_地块", label}, {"组合框_地块", combo_box},
          {"选择列表框_地块表名", list_widget}, {"编辑框8碱解氮", line_edit}, {"编辑框10速效磷", line_edit},
          {"编辑框1速效钾", line_edit}, {"透明标签_氮丰缺", label}, {"透明标签_磷丰缺", label},
          {"透明标签_钾丰缺", label}, {"组合框1作物种类", dialog_combo}, {"编辑框9目标产量", line_edit},
          {"组合框2灌溉方式", dialog_combo}, {"编辑框_土地面积", line_edit}, {"图形按钮17计算", picture_button},
          {"编辑框1纯氮", line_edit}, {"编辑框2纯磷", line_edit}, {"编辑框3纯钾", line_edit},
          {"编辑框4氮磷钾比", line_edit}, {"图形按钮1选择肥料配方", picture_button},
          {"图形按钮18返回", picture_button}, {"图形按钮19返回首页", picture_button}}},
        {"CropPickerDialog", make<CropPickerDialog>(), {{"超级列表框1", list_widget}, {"画板1", label}}},
        {"IrrigationDialog", make<IrrigationDialog>(),
         {{"标签1", label}, {"按钮1滴灌", push_button}, {"按钮2漫灌", push_button}}},
    };
    return rows;
}

TEST(WindowControls, EveryFormHoldsEveryControlItsWindowUses) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    init_program_variables();
    for (const WindowRow& row : windows()) {
        SCOPED_TRACE(row.window);
        const std::unique_ptr<Window> window = row.make();
        EXPECT_FALSE(window->form_name().isEmpty());
        for (const UsedControl& used : row.controls) {
            SCOPED_TRACE(used.name);
            const QWidget* control = window->find_control(QString::fromUtf8(used.name));
            EXPECT_NE(control, nullptr) << "the form has no control of this name";
            if (!control) continue;
            EXPECT_TRUE(control->metaObject()->inherits(used.kind))
                << "the form's control is a " << control->metaObject()->className() << ", not a "
                << used.kind->className();
        }
    }
    free_program_variables();
}

}  // namespace
}  // namespace korvelin::testing
