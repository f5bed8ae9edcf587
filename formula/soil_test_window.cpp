/*
 * Runs the soil test window, where the operator finds a farmer by ID-card number or by the start
 * of a name, then either picks a stored plot or enters a new farmer and plot. Each soil N, P or K
 * value is graded against a table as it is typed, and 计算 checks the form, stores or updates the
 * nhzl row, then computes and shows the need. The window shares state().customer, state().soil and
 * state().need with the other windows, and uses found_plots_ and stored_row_ to decide whether a
 * later 计算 updates a row or inserts one. forget_need runs on every input change, so 选择肥料配方 is only
 * enabled for the figures on screen. created() must connect the database and fill the crop list
 * before any search.
 */
#include "formula/soil_test_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <array>
#include <cmath>

#include "common/control_events.h"
#include "conventions/date_texts.h"
#include "common/home_window.h"
#include "common/notice_dialogs.h"
#include "common/picker_request.h"
#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "common/value_lookups.h"
#include "data/database_files.h"
#include "data/plot_keys.h"
#include "formula/crop_picker_dialog.h"
#include "formula/engine/nutrient_need.h"
#include "formula/fertilizer_selection_window.h"
#include "formula/irrigation_dialog.h"
#include "formula/soil_test_rules.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/picture_button.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

// Message shown when the crop table cannot be opened, just before the program ends.
const QString kTableOpenFailed = QStringLiteral("记录集打开失败");
// Passed as the colour argument of show_notice and ask_confirm.
constexpr int kRed = 255;

// Turns a QString into the UTF-8 std::string that the text and ID-card helpers take.
std::string utf8(const QString& text) { return text.toStdString(); }

// A notice that sets only its text: colour and size stay as the last notice left them.
void show_notice_text(const QString& text) {
    state().notice.notice_text = text;
    open_modal<NoticeDialog>();
}

// Today's local date as year-month-day text. It is stored as customer.test_date and later written
// to the riqi column.
QString make_date_text() { return current_local_date_time().date().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

// open may give no window, or one already closing, and then nothing is done. The order matters:
// the search fills found_plots_ and the customer, selecting the first plot when rows exist, before
// 计算 runs all of its checks.
void reopen_soil_test_window(const QString& id_card) {
    SoilTestWindow* soil = open<SoilTestWindow>();
    if (!soil || soil->is_closing()) return;
    soil->put_search_text(id_card);
    soil->search_farmers();
    soil->compute_nutrient_need();
}

// Every widget is looked up by its object name before any signal is connected, because the
// connections and soil_boxes_ need the pointers.
SoilTestWindow::SoilTestWindow() : WorkWindow(QStringLiteral("soil_test_window")) {
    setAttribute(Qt::WA_StyledBackground, true);
    set_minimise_box(true);
    set_escape_closes(true);
    set_drag_anywhere(true);

    search_box_ = control<QLineEdit>(QStringLiteral("编辑框_身份证"));
    name_box_ = control<QLineEdit>(QStringLiteral("编辑框_姓名"));
    plot_name_box_ = control<QLineEdit>(QStringLiteral("编辑框_土地名称"));
    plot_label_ = control<QLabel>(QStringLiteral("透明标签_地块"));
    plot_combo_ = control<QComboBox>(QStringLiteral("组合框_地块"));
    crop_combo_ = control<DialogComboBox>(QStringLiteral("组合框1作物种类"));
    irrigation_combo_ = control<DialogComboBox>(QStringLiteral("组合框2灌溉方式"));
    yield_box_ = control<QLineEdit>(QStringLiteral("编辑框9目标产量"));
    area_box_ = control<QLineEdit>(QStringLiteral("编辑框_土地面积"));
    choose_formula_button_ = control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方"));
    // The order is N, P, K. plot_combo_chosen and work_out_need index 0, 1 and 2 by that order,
    // and each member pointer ties a box to its field of SoilTest.
    soil_boxes_ = {
        {control<QLineEdit>(QStringLiteral("编辑框8碱解氮")), control<QLabel>(QStringLiteral("透明标签_氮丰缺")),
         QStringLiteral("碱解氮"), QStringLiteral("养分丰缺指标 氮：【"), &SoilTest::soil_nitrogen},
        {control<QLineEdit>(QStringLiteral("编辑框10速效磷")), control<QLabel>(QStringLiteral("透明标签_磷丰缺")),
         QStringLiteral("速效磷"), QStringLiteral("养分丰缺指标 磷：【"), &SoilTest::soil_phosphorus},
        {control<QLineEdit>(QStringLiteral("编辑框1速效钾")), control<QLabel>(QStringLiteral("透明标签_钾丰缺")),
         QStringLiteral("速效钾"), QStringLiteral("养分丰缺指标 钾：【"), &SoilTest::soil_potassium},
    };

    connect(control<QPushButton>(QStringLiteral("按钮_查询")), &QPushButton::clicked, this,
            [this] { search_farmers(); });
    connect(search_box_, &QLineEdit::returnPressed, this, [this] { search_farmers(); });
    // Choosing a plot loads that row's farmer and soil values.
    on_item_chosen(plot_combo_, this, [this](int index) { plot_combo_chosen(index); });
    // Text limit 18, counted in GBK bytes as the stored ID-card numbers and names are.
    for (QLineEdit* box : {search_box_, name_box_, plot_name_box_}) limit_gbk_bytes(box, 18);

    // Whole numbers only: digits and the minus sign can be typed.
    const QRegularExpression digits_and_minus(QStringLiteral("[0-9-]*"));
    // The lambdas keep references to the vector's elements, so soil_boxes_ must not be reassigned
    // or grow after this loop.
    for (const SoilBox& soil : soil_boxes_) {
        // The box owns its validator as its parent.
        soil.box->setValidator(new QRegularExpressionValidator(digits_and_minus, soil.box));
        connect(soil.box, &QLineEdit::textChanged, this, [this, &soil] { soil_box_changed(soil); });
    }
    // The need shown, and 选择肥料配方 with it, belong to the inputs they were computed from:
    // a bill must not sell one farmer's or plot's figures under another's name or area.
    for (const SoilBox& soil : soil_boxes_)
        connect(soil.box, &QLineEdit::textChanged, this, [this] { forget_need(); });
    // Any change to yield, area, farmer name or plot name clears the need shown.
    for (QLineEdit* box : {yield_box_, area_box_, name_box_, plot_name_box_})
        connect(box, &QLineEdit::textChanged, this, [this] { forget_need(); });
    // Without a stored plot shown, the search box is the farmer's ID-card number or name.
    connect(search_box_, &QLineEdit::textChanged, this, [this] {
        // While a stored plot is shown, the chosen plot fixes the farmer, so editing the search
        // text alone does not clear the need.
        if (plot_combo_->isHidden()) forget_need();
    });

    // The crop and irrigation combos open picker dialogs instead of dropping down.
    connect(crop_combo_, &DialogComboBox::dialog_requested, this, [this] { crop_combo_left_down(); });
    connect(irrigation_combo_, &DialogComboBox::dialog_requested, this,
            [this] { irrigation_combo_left_down(); });
    connect(control<PictureButton>(QStringLiteral("图形按钮17计算")), &PictureButton::clicked, this,
            [this] { compute_nutrient_need(); });
    connect(choose_formula_button_, &PictureButton::clicked, this, [this] { choose_formula_clicked(); });
    // Both return buttons lead to the home window.
    connect(control<PictureButton>(QStringLiteral("图形按钮18返回")), &PictureButton::clicked, this,
            [this] { leave_for_home(); });
    connect(control<PictureButton>(QStringLiteral("图形按钮19返回首页")), &PictureButton::clicked, this,
            [this] { leave_for_home(); });
}

void SoilTestWindow::created() {
    begin_opening();
    search_box_->setPlaceholderText(QStringLiteral("输入姓名或身份证"));
    set_caption(state().shell.window_title);

    CurrentCustomer& customer = state().customer;
    // Each opening starts from the default crop, no irrigation and today's date.
    customer.crop_name = kDefaultCrop;
    customer.irrigation_method = kNoIrrigation;
    customer.test_date = make_date_text();

    // Both record sets use connection 数据库连接1. When the connection fails, set-up stops here and the
    // search box stays disabled.
    if (!connect_or_end(数据库连接1, program_folder() + state().shell.database_file, kDatabasePassword,
                        {&记录集1, &记录集_丰缺}, kSetConnectionFailedMessage))
        return;
    // Searching is possible only once the database is connected.
    search_box_->setEnabled(true);
    if (!fill_crop_combo()) return;

    const AppSettings& settings = state().settings;
    // The factors start as "1" and are replaced from the coefficient settings. work_out_need
    // passes them to the engine.
    nitrogen_factor_ = QString::fromStdString(make_coefficient_factor(utf8(settings.nitrogen_coefficient)));
    phosphorus_factor_ = QString::fromStdString(make_coefficient_factor(utf8(settings.phosphorus_coefficient)));
    potassium_factor_ = QString::fromStdString(make_coefficient_factor(utf8(settings.potassium_coefficient)));
    search_box_->setFocus();
    end_opening();
}

// Fills the crop combo from 作物数据. On failure it shows a message, ends the program and returns
// false so that created() stops.
bool SoilTestWindow::fill_crop_combo() {
    if (!记录集1.open(QStringLiteral("作物数据"), RecordSet::kTable)) {
        message_box(kTableOpenFailed);
        end_program();
        return false;
    }
    记录集1.move_first();
    crop_combo_->clear();
    const int rows = 记录集1.count();
    // Rows are read in table order. Each item's data is its 1-based row number, for example 1, 2,
    // 3 for three crops.
    for (int i = 1; i <= rows; ++i) {
        crop_combo_->addItem(记录集1.field(QStringLiteral("名称")), i);
        记录集1.move_next();
    }
    crop_combo_->setCurrentIndex(0);
    记录集1.close();
    return true;
}

void SoilTestWindow::put_search_text(const QString& text) { search_box_->setText(text); }

// --- search ---------------------------------------------------------------------------------

void SoilTestWindow::search_farmers() {
    // An empty search shows a notice and changes nothing.
    const QString t = search_box_->text();
    if (t.isEmpty()) {
        show_notice(kSearchTextEmpty, kRed, 18);
        return;
    }
    const std::string text = utf8(t);
    // Text that looks like an ID card but fails the number check is refused before anything is
    // cleared.
    if (looks_like_id_card(text) && !is_id_card_number(text)) {
        show_notice_text(kWrongIdCard);
        return;
    }
    // Another farmer: nothing this window stored or computed is his.
    stored_row_.reset();
    forget_need();
    bool opened = false;
    // An ID search lists the farmer's rows oldest first by ID.
    if (looks_like_id_card(text)) {
        // Imported rows keep the x of the sheet as it was written: find either case.
        opened = 记录集1.open(QStringLiteral("select * from nhzl where sfz=? or sfz=? order by ID"),
                              RecordSet::kStatement,
                              {QString::fromStdString(id_card_upper(text)),
                               QString::fromStdString(id_card_lower(text))});
        // For an ID search, name_box_ later supplies the name. For a name search it supplies the
        // ID-card number, which matches how compute_nutrient_need reads it.
        name_box_->setPlaceholderText(QStringLiteral("*输入姓名(必填)"));
    } else {
        // Name search: rows whose name begins with the text, newest first. Backslash is the LIKE
        // escape character for the pattern from begins_with_pattern.
        opened = 记录集1.open(
            QStringLiteral("select * from nhzl where xingming like ? escape '\\' order by id DESC"),
            RecordSet::kStatement, {QString::fromStdString(begins_with_pattern(text))});
        name_box_->setPlaceholderText(QStringLiteral("*输入身份证号码(必填)"));
    }
    plot_name_box_->setPlaceholderText(QStringLiteral("输入土地名称"));

    // The farmer and plot typed for the previous search must not be stored for this one.
    name_box_->clear();
    plot_name_box_->clear();

    // A failed open leaves the list empty and is handled as nothing found.
    std::vector<FoundPlot> plots;
    if (opened) {
        for (记录集1.move_first(); !记录集1.at_end(); 记录集1.move_next()) {
            plots.push_back({记录集1.field(QStringLiteral("ID")).toLongLong(), 记录集1.field(QStringLiteral("sfz")),
                             记录集1.field(QStringLiteral("xingming")), 记录集1.field(QStringLiteral("dizhi"))});
        }
    }
    fill_plot_list(plots, t);
}

// Replaces the search results. Rows found give a plot combo with a parallel hidden key list; no
// rows starts a new farmer, after confirmation, with empty soil values.
void SoilTestWindow::fill_plot_list(const std::vector<FoundPlot>& plots, const QString& search_text) {
    CurrentCustomer& customer = state().customer;
    SoilTest& soil = state().soil;
    auto* plot_keys = control<QListWidget>(QStringLiteral("选择列表框_地块表名"));
    // found_plots_ is replaced before the combo is refilled, so any call of plot_combo_chosen
    // meanwhile indexes the new list.
    found_plots_ = plots;
    if (!plots.empty()) {
        plot_combo_->clear();
        plot_keys->clear();
        // The first row's farmer is the customer until a plot is chosen.
        customer.customer_id_card = plots.front().id_card;
        customer.customer_name = plots.front().name;
        for (const FoundPlot& plot : plots) {
            plot_combo_->addItem(plot.plot_name, plot.id);
            // Item i of this list and of plot_combo_ stand for the same row, so plot_combo_chosen
            // reads the plot key at the same index.
            auto* key = new QListWidgetItem(QString::number(plot.id));
            key->setData(Qt::UserRole, plot.id);
            plot_keys->addItem(key);
        }
        plot_combo_->setCurrentIndex(0);
        // Loads the first plot's soil values and sets stored_row_ to its row.
        plot_combo_chosen(0);
        plot_combo_->show();
        plot_label_->show();
        name_box_->hide();
        plot_name_box_->hide();
    } else {
        // With nothing found, the search text stands as the ID-card number, even for a name
        // search. 计算 later replaces it from the boxes.
        customer.customer_id_card = search_text;
        plot_combo_->hide();
        plot_combo_->clear();
        plot_keys->clear();
        plot_label_->clear();
        soil.soil_nitrogen.clear();
        soil.soil_phosphorus.clear();
        soil.soil_potassium.clear();
        plot_name_box_->clear();
        // Yes opens the name and plot boxes for a new farmer. No sends the operator back to the
        // search box.
        if (ask_confirm(kNothingFound, kRed) == confirm_yes) {
            name_box_->show();
            plot_name_box_->show();
        } else {
            search_box_->setFocus();
        }
    }
    记录集1.close();
    // Refills the boxes from state().soil through put_soil_value, so these writes are not counted
    // as the operator's changes.
    for (const SoilBox& box : soil_boxes_) put_soil_value(box, soil.*box.variable);
    // Loaded values are not the operator's changes.
    soil.soil_data_changed = 0;
}

void SoilTestWindow::plot_combo_chosen(int index) {
    // A cleared combo reports -1, and an index outside found_plots_ is ignored.
    if (index < 0 || index >= static_cast<int>(found_plots_.size())) return;
    CurrentCustomer& customer = state().customer;
    SoilTest& soil = state().soil;
    customer.plot_name = plot_combo_->itemText(index);
    plot_name_box_->setText(customer.plot_name);
    auto* plot_keys = control<QListWidget>(QStringLiteral("选择列表框_地块表名"));
    // The plot key comes from the hidden list at the same index, or stays empty if that item is
    // missing.
    customer.plot_identifier = plot_keys->item(index) ? plot_keys->item(index)->text() : QString();

    // A name search may have found several farmers: the plot chosen decides whose bill it is.
    const FoundPlot& chosen = found_plots_[static_cast<std::size_t>(index)];
    customer.customer_id_card = chosen.id_card;
    customer.customer_name = chosen.name;
    // Records this row, so a later 计算 for the shown plot updates it instead of inserting a new
    // one.
    stored_row_ = StoredPlotRow{chosen.id, chosen.id_card, chosen.name, chosen.plot_name};
    forget_need();
    // The farmer is his ID-card number: rows under it with another spelling of the name are his too.
    const std::string farmer = id_card_upper(utf8(chosen.id_card));
    int farmers_plots = 0;
    for (const FoundPlot& plot : found_plots_)
        if (id_card_upper(utf8(plot.id_card)) == farmer) ++farmers_plots;
    plot_label_->setText(QStringLiteral("【") + customer.customer_name + QStringLiteral("】您有【") +
                         QString::number(farmers_plots) + QStringLiteral("】块土地\n请选择要配肥的土地"));

    // Reads the chosen row again by ID for its soil values. A missing row leaves all three empty.
    const bool read = 记录集1.open(QStringLiteral("select * from nhzl where ID=?"), RecordSet::kStatement,
                                  {chosen.id});
    const bool found = read && !记录集1.at_end();
    soil.soil_nitrogen = found ? 记录集1.field(QStringLiteral("jianjiedan")) : QString();
    put_soil_value(soil_boxes_[0], soil.soil_nitrogen);
    soil.soil_phosphorus = found ? 记录集1.field(QStringLiteral("suxiaoling")) : QString();
    put_soil_value(soil_boxes_[1], soil.soil_phosphorus);
    soil.soil_potassium = found ? 记录集1.field(QStringLiteral("suxiaojia")) : QString();
    put_soil_value(soil_boxes_[2], soil.soil_potassium);
    记录集1.close();
    // Only values the operator changes are stored again.
    soil.soil_data_changed = 0;
}

// --- soil values ----------------------------------------------------------------------------

void SoilTestWindow::put_soil_value(const SoilBox& soil, const QString& text) {
    // textChanged runs soil_box_changed during put_text. The flag makes that call keep
    // soil_data_changed as it is.
    loading_soil_ = true;
    put_text(soil.box, text);
    loading_soil_ = false;
}

void SoilTestWindow::soil_box_changed(const SoilBox& soil) {
    const QString text = soil.box->text();
    // An emptied box keeps the previous value in state().soil and leaves the grade label
    // unchanged.
    if (text.isEmpty()) return;
    if (!loading_soil_) state().soil.soil_data_changed = 1;
    // The typed text goes straight into the matching SoilTest field through the member pointer.
    state().soil.*soil.variable = text;
    const float value = static_cast<float>(text_to_number(utf8(text)));
    // Each change looks the grade up in the table again.
    const std::optional<QString> grade = grade_nutrient_value(soil.title, value);
    // With no table row for this nutrient, the grade label is hidden.
    if (!grade) {
        soil.grade_label->hide();
        return;
    }
    soil.grade_label->show();
    soil.grade_label->setText(soil.label_start + *grade + QStringLiteral("】"));
}

// Reads limits L1 to L5 from the row whose Title matches, and lets grade_word place the value
// against them. No row gives nullopt.
std::optional<QString> SoilTestWindow::grade_nutrient_value(const QString& title, float value) {
    if (!记录集_丰缺.open(QStringLiteral("select * from 土壤养分丰缺指标 where Title=?"), RecordSet::kStatement,
                          {title}) ||
        记录集_丰缺.at_end())
        return std::nullopt;
    std::array<double, 5> limits{};
    for (std::size_t i = 0; i < limits.size(); ++i)
        limits[i] = text_to_number(utf8(记录集_丰缺.field(QStringLiteral("L%1").arg(i + 1))));
    记录集_丰缺.close();
    return QString::fromStdString(grade_word(static_cast<double>(value), limits));
}

// --- 计算 -------------------------------------------------------------------------------------

void SoilTestWindow::compute_nutrient_need() {
    // Every check runs before anything is set or stored: a refused press changes nothing.
    const QString t = search_box_->text();
    if (t.isEmpty()) {
        show_notice(kSearchTextEmpty, kRed, 18);
        return;
    }
    CurrentCustomer& customer = state().customer;
    // These start as the farmer of the chosen stored plot. A new farmer, with the plot combo
    // hidden, is taken from the search text and name_box_ instead.
    QString id_card = customer.customer_id_card;
    QString name = customer.customer_name;
    if (plot_combo_->isHidden()) {
        if (looks_like_id_card(utf8(t))) {
            if (!is_id_card_number(utf8(t))) {
                show_notice_text(kWrongIdCard);
                return;
            }
            if (name_box_->text().isEmpty()) {
                show_notice_text(kEnterName);
                return;
            }
            name = name_box_->text();
            id_card = t;
        } else {
            // With a name search, name_box_ must hold the ID-card number. Only its length is
            // checked here: exactly 18 GBK bytes.
            if (gbk_byte_length(name_box_->text()) != 18) {
                show_notice_text(kWrongIdCard);
                return;
            }
            id_card = name_box_->text();
            name = t;
        }
    }
    if (!soil_values_given()) {
        show_notice(kEnterSoilValues, kRed, 18);
        return;
    }
    // The yield must be a complete number; zero is accepted and negative values are refused.
    const std::optional<double> yield = complete_number(utf8(yield_box_->text()));
    if (!yield || *yield < 0) {
        show_notice_text(kEnterTargetYield);
        return;
    }
    // A yield too large for single precision would become a bill of nothing.
    const std::optional<NutrientNeedResult> need = work_out_need();
    if (!need) {
        show_notice_text(kEnterTargetYield);
        return;
    }
    const std::optional<double> area = complete_number(utf8(area_box_->text()));
    // The area must be a complete number above zero.
    if (!area || *area <= 0) {
        show_notice_text(kEnterArea);
        return;
    }

    // With no plot name typed, the plot is named after the farmer.
    if (plot_name_box_->text().isEmpty()) plot_name_box_->setText(name + QStringLiteral("的土地"));
    // The customer is written only after every check has passed.
    customer.customer_id_card = id_card;
    customer.customer_name = name;
    customer.plot_name = plot_name_box_->text();
    customer.plot_area = area_box_->text();
    // A failed store shows a message, but the need is still shown.
    if (!save_plot_record()) message_box(kPlotNotStored);
    show_need(*need);
}

// True when every box's text and every stored value pass is_soil_value, and at least one box holds
// text. For example, N typed "80" with P emptied after loading "15" is checked against the stored
// "15" for P.
bool SoilTestWindow::soil_values_given() const {
    bool any = false;
    for (const SoilBox& soil : soil_boxes_) {
        const QString text = soil.box->text();
        any = any || !text.isEmpty();
        // An emptied box keeps its last value for storing: that value must be a number too.
        if (!is_soil_value(utf8(text)) || !is_soil_value(utf8(state().soil.*soil.variable))) return false;
    }
    return any;
}

// Stores a plot whose farmer or plot differs from the row this window keeps, as a new row; for
// the same farmer and plot, writes back soil values typed since. Nothing to store is a success.
bool SoilTestWindow::save_plot_record() {
    CurrentCustomer& customer = state().customer;
    SoilTest& soil = state().soil;
    // A chosen stored plot is that row whatever the hidden name boxes hold.
    const bool same_plot =
        stored_row_ && (!plot_combo_->isHidden() ||
                        (stored_row_->id_card == customer.customer_id_card &&
                         stored_row_->name == customer.customer_name && stored_row_->plot_name == customer.plot_name));
    // The same plot with no change typed since loading or the last store needs no write.
    if (same_plot && soil.soil_data_changed != 1) return true;
    // The transaction covers the key taken and the insert, or the update, so they commit together
    // or not at all.
    if (!数据库连接1.begin_transaction()) return false;
    bool ok = false;
    std::optional<long long> new_row;
    QString new_key;
    if (!same_plot) {
        // With no free key, ok stays false and the transaction is rolled back.
        const std::optional<QString> key = next_plot_key(数据库连接1);
        ok = key && 数据库连接1.execute(
                        QStringLiteral("INSERT INTO `nhzl` ( `sfz`, `xingming`, `riqi`, `dizhi`, `jianjiedan`, "
                                       "`suxiaoling`, `suxiaojia`, `dikuaibiaoming`)  VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {customer.customer_id_card, customer.customer_name, customer.test_date,
                         customer.plot_name, soil.soil_nitrogen, soil.soil_phosphorus, soil.soil_potassium,
                         *key});
        if (ok) {
            new_row = 数据库连接1.last_insert_id();
            new_key = *key;
        }
    } else {
        ok = 数据库连接1.execute(QStringLiteral("UPDATE nhzl SET riqi=?,jianjiedan=?,suxiaoling=?, suxiaojia=? "
                                               "where id=?"),
                                 {customer.test_date, soil.soil_nitrogen, soil.soil_phosphorus,
                                  soil.soil_potassium, stored_row_->id});
    }
    // On any failure the transaction is rolled back and stored_row_ and soil_data_changed stay as
    // they were.
    if (!ok || !数据库连接1.commit_transaction()) {
        数据库连接1.rollback_transaction();
        return false;
    }
    // The inserted row becomes stored_row_, so pressing 计算 again with the same farmer and plot
    // updates it instead of inserting a duplicate.
    if (new_row) {
        customer.plot_identifier = new_key;
        stored_row_ = StoredPlotRow{*new_row, customer.customer_id_card, customer.customer_name, customer.plot_name};
    }
    soil.soil_data_changed = 0;
    return true;
}

// Gathers every input as text for the engine: the soil values as typed, the soil supply from row 2
// of 数据, and the crop and irrigation values found by 名称. Any non-finite result gives nullopt.
std::optional<NutrientNeedResult> SoilTestWindow::work_out_need() {
    const QString database = program_folder() + state().shell.database_file;
    // Reads one field of the row whose 名称 equals key.
    const auto key_value = [&](const QString& table, const QString& key, const QString& field) {
        return utf8(lookup_value_by_key(database, kDatabasePassword, table, QStringLiteral("名称"), key, field));
    };
    const auto supply = [&](int field) {
        return utf8(read_table_cell(database, kDatabasePassword, QStringLiteral("数据"), 2, field));
    };
    const CurrentCustomer& customer = state().customer;
    const QString crop_table = QStringLiteral("作物数据");
    const QString irrigation_table = QStringLiteral("灌溉方式");

    NutrientNeedInputs in;
    in.target_yield = utf8(yield_box_->text());
    // The soil values come from the boxes as typed, not from state().soil.
    in.soil_nitrogen = utf8(soil_boxes_[0].box->text());
    in.soil_phosphorus = utf8(soil_boxes_[1].box->text());
    in.soil_potassium = utf8(soil_boxes_[2].box->text());
    // Fifteen reads in the order the need is worked out: per nutrient the soil supply's coefficient
    // and exponent, the crop's coefficient and exponent, then the irrigation addition.
    in.soil_supply[0] = supply(1);
    in.soil_supply[1] = supply(2);
    in.crop.N1 = key_value(crop_table, customer.crop_name, QStringLiteral("N1"));
    in.crop.N2 = key_value(crop_table, customer.crop_name, QStringLiteral("N2"));
    in.irrigation.N = key_value(irrigation_table, customer.irrigation_method, QStringLiteral("N"));
    in.soil_supply[2] = supply(3);
    in.soil_supply[3] = supply(4);
    in.crop.P1 = key_value(crop_table, customer.crop_name, QStringLiteral("P1"));
    in.crop.P2 = key_value(crop_table, customer.crop_name, QStringLiteral("P2"));
    in.irrigation.P = key_value(irrigation_table, customer.irrigation_method, QStringLiteral("P"));
    in.soil_supply[4] = supply(5);
    in.soil_supply[5] = supply(6);
    in.crop.K1 = key_value(crop_table, customer.crop_name, QStringLiteral("K1"));
    in.crop.K2 = key_value(crop_table, customer.crop_name, QStringLiteral("K2"));
    in.irrigation.K = key_value(irrigation_table, customer.irrigation_method, QStringLiteral("K"));
    in.nitrogen_factor = utf8(nitrogen_factor_);
    in.phosphorus_factor = utf8(phosphorus_factor_);
    in.potassium_factor = utf8(potassium_factor_);

    // Qualified with the namespace to call the engine's free function, not this member of the same
    // name.
    const NutrientNeedResult need = korvelin::compute_nutrient_need(in);
    if (!std::isfinite(need.nitrogen_need) || !std::isfinite(need.phosphorus_need) ||
        !std::isfinite(need.potassium_need))
        return std::nullopt;
    return need;
}

// Stores the three needs in state().need for the selection window, then shows them with the ratio
// and enables the button.
void SoilTestWindow::show_need(const NutrientNeedResult& need) {
    NutrientNeed& stored = state().need;
    stored.nitrogen_need = need.nitrogen_need;
    stored.phosphorus_need = need.phosphorus_need;
    stored.potassium_need = need.potassium_need;
    control<QLineEdit>(QStringLiteral("编辑框1纯氮"))->setText(QString::fromStdString(need.nitrogen_text));
    control<QLineEdit>(QStringLiteral("编辑框2纯磷"))->setText(QString::fromStdString(need.phosphorus_text));
    control<QLineEdit>(QStringLiteral("编辑框3纯钾"))->setText(QString::fromStdString(need.potassium_text));
    control<QLineEdit>(QStringLiteral("编辑框4氮磷钾比"))->setText(QString::fromStdString(need.ratio_text));
    choose_formula_button_->show();
    choose_formula_button_->setEnabled(true);
}

// Clears the four result boxes and disables 选择肥料配方. state().need keeps its last figures.
void SoilTestWindow::forget_need() {
    for (const char* result : {"编辑框1纯氮", "编辑框2纯磷", "编辑框3纯钾", "编辑框4氮磷钾比"})
        control<QLineEdit>(QString::fromUtf8(result))->clear();
    choose_formula_button_->setEnabled(false);
}

// --- pickers --------------------------------------------------------------------------------

void SoilTestWindow::crop_combo_left_down() {
    // The combo stays disabled while the modal picker is open.
    crop_combo_->setEnabled(false);
    set_picker_request(*this, *crop_combo_);
    open_modal<CropPickerDialog>(this);
    crop_combo_->choose(state().picker.crop_picker_choice);
    QString& crop = state().customer.crop_name;
    // The stored crop is compared before it is overwritten, so the need is cleared only when the
    // crop really changed.
    if (crop != crop_combo_->currentText()) forget_need();
    crop = crop_combo_->currentText();
    crop_combo_->setEnabled(true);
}

void SoilTestWindow::irrigation_combo_left_down() {
    open_modal<IrrigationDialog>(this);
    irrigation_combo_->choose(state().picker.irrigation_choice);
    QString& method = state().customer.irrigation_method;
    // As with the crop, the need is cleared only when the method changed.
    if (method != irrigation_combo_->currentText()) forget_need();
    method = irrigation_combo_->currentText();
}

// --- leaving --------------------------------------------------------------------------------

void SoilTestWindow::choose_formula_clicked() {
    // Disabled first, so a second press cannot open the selection window twice. If no window
    // opens, it stays disabled until the next show_need.
    choose_formula_button_->setEnabled(false);
    if (auto* selection = open<FertilizerSelectionWindow>()) {
        // An open selection window comes forward for this farmer's need.
        selection->serve_current_customer();
        close_window();
    }
}

void SoilTestWindow::leave_for_home() {
    open_home_window();
    close_window();
}

bool SoilTestWindow::close_requested() {
    // Closing the window by any path returns to the home window, and the close is always allowed.
    open_home_window();
    return true;
}

// The connection is closed as the window is destroyed.
void SoilTestWindow::destroying() { 数据库连接1.disconnect(); }

}  // namespace korvelin
