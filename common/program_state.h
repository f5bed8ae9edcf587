#pragma once
// The program-wide variables: the only state that travels between windows. Every text starts
// empty, every number at 0, every flag false, every array empty; writing a value replaces the
// previous one. Grouped and named as the windows that read and write them know them.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "common/control_layout.h"

namespace korvelin {

class ExcelAutomation;

struct ShellState {
    int window_ready = 0;
    bool auto_start = false;
    QString sale_remark;
    QString database_file;
    QString last_sql;
    ControlLayout control_layout;
    std::shared_ptr<ExcelAutomation> excel;
    QString window_title;
};

struct AppSettings {
    QString shop_name, shop_phone, printer_type;
    QString nitrogen_coefficient, phosphorus_coefficient, potassium_coefficient;
    int minimum_stock = 0;
};

struct Session {
    QString current_operator, current_permission;
    int no_user_accounts = 0;
};

struct CurrentCustomer {
    QString customer_id_card, customer_name;
    QString plot_name, plot_identifier, plot_area, crop_name, irrigation_method, test_date;
};

struct SoilTest {
    QString soil_nitrogen, soil_phosphorus, soil_potassium;
    int soil_data_changed = 0;
};

struct NutrientNeed {
    float nitrogen_need = 0, phosphorus_need = 0, potassium_need = 0;
};

struct FormulaSlots {
    QString compound_a_product, compound_b_product, binary_product, nitrogen_product,
        phosphorus_product, potassium_product, bio_product, trace_a_product, trace_b_product;
    int compound_a_off = 0, compound_b_off = 0, binary_off = 0, nitrogen_off = 0,
        phosphorus_off = 0, potassium_off = 0, bio_off = 0, trace_a_off = 0, trace_b_off = 0;
    float bio_dose = 0, trace_a_dose = 0, trace_b_dose = 0;
    float compound_a_amount = 0, compound_b_amount = 0, binary_amount = 0, nitrogen_amount = 0,
          phosphorus_amount = 0, potassium_amount = 0;
};

struct RemainingNeed {
    float remaining_nitrogen = 0, remaining_phosphorus = 0, remaining_potassium = 0;
};

// Whom a formula bill is for: the farmer and the plot it was computed for. The bill's charge and
// receipt name them, whoever the program-wide customer has become since (the main window gives
// it to the next sale while the selection window waits behind).
struct BillCustomer {
    QString customer_name, plot_name, plot_area, crop_name;
    QString customer_id_card;  // the farmer the way back to the soil test searches
};

// Parallel arrays, one element per bill or receipt line.
struct BillLines {
    QStringList bill_products, bill_list_prices, bill_sale_prices, bill_weights, bill_package_sizes,
        bill_bag_counts, bill_remaining_stock;
    std::vector<float> bill_amounts_per_mu;
    int bill_line_count = 0;
    BillCustomer bill_customer;  // of the last formula bill built
};

struct ChosenProduct {
    QString chosen_product_name, chosen_product_price, chosen_product_category,
        chosen_product_package, chosen_product_stock, chosen_product_whole_package;
};

struct EnteredSaleLine {
    QString entered_sale_price, entered_bag_count, entered_weight;
    int sale_charged = 0;
};

struct NoticeRequest {
    QString notice_text;
    int notice_colour = 0, notice_font_size = 0, confirm_choice = 0;
};

struct PickerRequest {
    long long picker_window = 0, picker_combo = 0;
    int crop_picker_choice = 0, irrigation_choice = 0;
    QList<QImage> crop_image_list;
};

struct KeyLookupRequest {
    QString key_lookup_database, key_lookup_password, key_lookup_table, key_lookup_column,
        key_lookup_value, key_lookup_field, key_lookup_result;
};

struct CellLookupRequest {
    QString cell_lookup_database, cell_lookup_password, cell_lookup_table, cell_lookup_result;
    int cell_lookup_row = 0, cell_lookup_column = 0;
};

struct BackOfficeState {
    QString records_view_mode;
    int records_width_extra = 0, catalogue_width_extra = 0;
    QString cell_text_before_edit, cell_text_after_edit;
};

struct GridSortState {
    int sort_column = 0, sort_direction = 0;
};

struct AccountsState {
    QString selected_user;
};

struct WindowLayoutState {
    int sales_grid_offset = 0;
    int bill_grid_offset = 0;
};

struct ProgramState {
    ShellState shell;
    AppSettings settings;
    Session session;
    CurrentCustomer customer;
    SoilTest soil;
    NutrientNeed need;
    FormulaSlots formula;
    RemainingNeed remaining;
    BillLines bill;
    ChosenProduct chosen;
    EnteredSaleLine entered;
    NoticeRequest notice;
    PickerRequest picker;
    KeyLookupRequest key_lookup;
    CellLookupRequest cell_lookup;
    BackOfficeState back_office;
    GridSortState grid_sort;
    AccountsState accounts;
    WindowLayoutState layout;
};

// The one program-wide state of this process.
ProgramState& state();

// Creates the empty arrays and the spreadsheet object (start-up).
void init_program_variables();

// Releases every program-wide value (exit routine); the state is as at start afterwards.
void free_program_variables();

}  // namespace korvelin
