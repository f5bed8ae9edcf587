#pragma once
// The first window of the formula sale: find the farmer (ID-card number or the beginning of the
// name), pick a stored plot or enter a new farmer and plot, see each soil value graded, pick crop
// and irrigation, type yield and area, and press 计算: the form is checked, the plot stored and
// the need of N, P and K per mu computed (state().need) and shown with its ratio.
//
// The fertilizer selection window's back button drives a new window as the operator would:
//
//   auto* soil = open<SoilTestWindow>();
//   soil->put_search_text(state().customer.customer_id_card);
//   soil->search_farmers();
//   soil->compute_nutrient_need();

#include <QString>

#include <optional>
#include <vector>

#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "common/program_state.h"
#include "common/work_window.h"
#include "formula/engine/nutrient_need.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace korvelin {

class DialogComboBox;
class PictureButton;

// Texts of the window's notices and messages.
inline const QString kSearchTextEmpty = QStringLiteral("查询内容不能空!");
inline const QString kWrongIdCard = QStringLiteral("   请输入正确身份证号码！");
inline const QString kEnterName = QStringLiteral("   请输入姓名！");
inline const QString kEnterSoilValues = QStringLiteral("输入土壤养分含量!");
inline const QString kEnterTargetYield = QStringLiteral("   请输入目标产量！");
inline const QString kEnterArea = QStringLiteral("   请输入土地面积！");
inline const QString kNothingFound =
    QStringLiteral("    没有查到你的土地养分数据，请输入土壤养分。\r\n    是否继续？");
inline const QString kPlotNotStored = QStringLiteral("保存土地资料失败");
inline const QString kDefaultCrop = QStringLiteral("棉花(籽棉)");
inline const QString kNoIrrigation = QStringLiteral("请选择");

// The fertilizer selection window's way back: a new soil test window searches the farmer with
// this ID-card number and runs 计算 with all its checks (registered at start-up through
// set_soil_test_return).
void reopen_soil_test_window(const QString& id_card);

class SoilTestWindow : public WorkWindow {
    Q_OBJECT

public:
    SoilTestWindow();

    // The operator's search (按钮_查询, Enter in the search box) and 计算 (图形按钮17计算).
    void search_farmers();
    void compute_nutrient_need();
    // Puts an ID-card number or name into the search box, as typing would.
    void put_search_text(const QString& text);

protected:
    void created() override;           // soil_test_window_created
    bool close_requested() override;   // soil_test_close_requested
    void destroying() override;        // soil_test_destroying

private:
    struct FoundPlot {
        long long id = 0;
        QString id_card, name, plot_name;
    };
    struct SoilBox {
        QLineEdit* box;
        QLabel* grade_label;
        QString title;        // row of 土壤养分丰缺指标
        QString label_start;  // grade label text before the grade
        QString SoilTest::*variable;
    };

    // The nhzl row 计算 writes to, with the farmer and plot it was stored under or loaded with.
    struct StoredPlotRow {
        long long id = 0;
        QString id_card, name, plot_name;
    };

    bool fill_crop_combo();
    void fill_plot_list(const std::vector<FoundPlot>& plots, const QString& search_text);
    void plot_combo_chosen(int index);
    void soil_box_changed(const SoilBox& soil);
    void put_soil_value(const SoilBox& soil, const QString& text);
    std::optional<QString> grade_nutrient_value(const QString& title, float value);
    bool soil_values_given() const;
    std::optional<NutrientNeedResult> work_out_need();
    bool save_plot_record();
    void show_need(const NutrientNeedResult& need);
    void forget_need();
    void crop_combo_left_down();
    void irrigation_combo_left_down();
    void choose_formula_clicked();
    void leave_for_home();

    DatabaseConnection 数据库连接1;
    RecordSet 记录集1;
    RecordSet 记录集_丰缺;

    QString nitrogen_factor_ = QStringLiteral("1");
    QString phosphorus_factor_ = QStringLiteral("1");
    QString potassium_factor_ = QStringLiteral("1");

    // The plots of the last search, in the order of 组合框_地块.
    std::vector<FoundPlot> found_plots_;
    // The row of the plot chosen from a search, or of the new plot this window stored last: a
    // later 计算 for the same farmer and plot writes to it instead of storing the plot again.
    std::optional<StoredPlotRow> stored_row_;
    // True while the program (not the operator) puts a value into a soil box.
    bool loading_soil_ = false;

    QLineEdit* search_box_ = nullptr;
    QLineEdit* name_box_ = nullptr;
    QLineEdit* plot_name_box_ = nullptr;
    QLabel* plot_label_ = nullptr;
    QComboBox* plot_combo_ = nullptr;
    DialogComboBox* crop_combo_ = nullptr;
    DialogComboBox* irrigation_combo_ = nullptr;
    QLineEdit* yield_box_ = nullptr;
    QLineEdit* area_box_ = nullptr;
    PictureButton* choose_formula_button_ = nullptr;
    std::vector<SoilBox> soil_boxes_;
};

}  // namespace korvelin
