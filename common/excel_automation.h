/*
 * Holds one spreadsheet application and one workbook as two object references, and offers the
 * program's spreadsheet work as methods on them. That work covers starting and quitting the
 * application; opening, creating, saving and exporting workbooks; managing sheets; reading and
 * writing cells and formulas; formatting and protecting ranges; printing; and application
 * settings. The getters and setters let a caller take the references out, or hand in objects
 * obtained elsewhere. Methods that report a failure return a bool flag, an error text or an empty
 * object reference.
 */
#pragma once
// The program's spreadsheet automation class: one application object and one workbook, and
// methods that drive them by member name through the late-bound automation layer
// (platform/spreadsheet/automation.h), whose "Excel.Application" is the program's own spreadsheet model.
//
//   ExcelAutomation& excel = *state().shell.excel;
//   excel.start_excel();
//   excel.open_workbook(path);
//   excel.set_visible(false);
//   int rows = 0, columns = 0;
//   QString error = excel.get_used_range_size(rows, columns);   // "" = success
//   QString a2 = excel.read_cell("A2");
//   excel.quit_excel();
//
// No method shows a message. A failed step records its reason (automation::last_error()),
// leaves an empty result and lets the method go on; the methods returning a success flag or an
// error text are how a caller learns of a failure. Optional parameters are std::optional: a
// parameter left out is not passed on (or takes the default the method names).

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "platform/spreadsheet/automation.h"

namespace korvelin {

// The two object references below are its only state; column_letters, being static, needs neither
// of them.
class ExcelAutomation {
public:
    // Both references start in ObjectRef's default state; the example calls start_excel before
    // anything else, then opens a workbook.
    ExcelAutomation() = default;   // init_excel_automation
    ~ExcelAutomation();            // destroy_excel_automation
    // copy_excel_automation: the copy refers to the same two objects.
    ExcelAutomation(const ExcelAutomation& other) = default;
    // Assignment replaces both of this object's references with the other's, so afterwards both
    // objects act on the same application and workbook.
    ExcelAutomation& operator=(const ExcelAutomation& other) = default;

    // The flag reports whether an application was obtained; on false, automation::last_error()
    // holds the reason.
    bool start_excel();
    ObjectRef get_application() const;
    // Hands in an application obtained elsewhere, replacing the held reference; get_application,
    // being const, returns the held one unchanged.
    bool set_application(const ObjectRef& application);
    bool set_visible(bool visible);
    bool get_visible();
    ObjectRef add_sheet();
    void save_new_workbook_as(const QString& path);
    void new_workbook();
    // index and name are both optional, so a sheet can be picked by either, while new_name must
    // always be given.
    bool rename_sheet(std::optional<int> index, std::optional<QString> name, const QString& new_name);
    bool copy_sheet(const QString& name, std::optional<int> position = {}, std::optional<bool> before = {},
                    std::optional<QString> new_name = {});
    bool move_sheet(std::optional<QString> name, std::optional<int> index, std::optional<int> position);
    // Picks the sheet by name or by index; the flag reports whether the step succeeded.
    bool delete_sheet(std::optional<QString> name, std::optional<int> index = {});
    bool get_screen_updating();
    void reserved_a(int, int, int, int) {}
    bool set_interior_color(const QString& range, std::optional<int> colour_index, std::optional<int> colour = {});
    int list_sheet_names(QStringList& names);
    int list_file_tables(const QString& path, QStringList& names);
    void clear_sheet_list(QStringList& names);
    QString activate_sheet(std::optional<QString> name, std::optional<int> index = {});
    int get_active_sheet(QString& name);
    // rows and columns are out-parameters; read them only when the returned error text is empty.
    QString get_used_range_size(int& rows, int& columns);
    // Same contract as get_used_range_size, filling in the first row and first column of the used
    // range instead.
    QString get_used_range_origin(int& first_row, int& first_column);
    // A password is passed on only when given; false means the workbook did not open, and
    // last_error() says why.
    bool open_workbook(const QString& path, std::optional<QString> password = {});
    ObjectRef get_workbook() const;
    bool set_workbook(const ObjectRef& workbook);
    // Returns the new workbook's object, or an empty reference when the step failed.
    ObjectRef add_workbook_from_template(const QString& template_path, std::optional<QString> password = {});
    ObjectRef open_xml(const QString& path);
    void close_workbooks();
    // Addresses the cell by sheet, row and column numbers, where write_cell takes an address text
    // such as A2.
    bool write_sheet_cell(int sheet, int row, int column, const QString& value);
    void set_alignment(const QString& range, std::optional<int> horizontal, std::optional<int> vertical);
    void set_characters_script(const QString& cell, int start, int length, std::optional<bool> superscript = {});
    void write_cell(const QString& address, const QString& value);
    void set_autofilter(const QString& range);
    void write_formula(const QString& address, const QString& formula);
    bool run_macro(const QString& name);
    ObjectRef select_range(const QString& range);
    QString read_formula(const QString& address);
    // Returns the value as a QVariant, so it keeps its type, where read_cell returns text.
    QVariant read_sheet_cell(int sheet, int row, int column);
    QString read_cell(const QString& address);
    void save_workbook_as(const QString& path);
    bool export_as_pdf(const QString& path);
    void save_workbook();
    void lock_selection(const QString& range);
    bool protect_sheet(const QString& password);
    bool can_edit_active_cell();
    bool unprotect(std::optional<QString> password = {});
    void quit_excel();
    void reserved_b() {}
    QString get_workbook_path();
    // The area is given as two corner cells rather than one range text; weight and colour are
    // passed on only when given.
    void set_borders(const QString& first_cell, const QString& last_cell, std::optional<int> weight = {},
                     std::optional<int> colour = {});
    void set_borders_dotted_inside(const QString& first_cell, const QString& last_cell,
                                   std::optional<int> weight = {}, std::optional<int> colour = {});
    void set_borders_styled(const QString& range, std::optional<int> inside_style, std::optional<int> inside_weight,
                            std::optional<int> outside_style, std::optional<int> outside_weight,
                            std::optional<int> colour);
    void set_borders_double_outside(const QString& first_cell, const QString& last_cell,
                                    std::optional<int> weight = {}, std::optional<int> colour = {});
    void set_font(const QString& range, std::optional<QString> name = {}, std::optional<float> size = {},
                  std::optional<int> colour = {}, std::optional<bool> bold = {}, std::optional<bool> italic = {},
                  std::optional<bool> underline = {}, std::optional<bool> strikethrough = {});
    void merge_cells(const QString& range);
    bool hide_values(const QString& range, bool hide);
    void copy_range(const QString& range);
    void paste_special(const QString& range);
    void paste_special_in_cells(const QString& range);
    void cut_range(const QString& range);
    void insert_columns(const QString& range);
    void insert_rows(const QString& range);
    void delete_entire_row(int row);
    void delete_entire_column(const QString& range);
    void delete_range_rows(const QString& range);
    void delete_range_columns(const QString& range);
    void delete_first_sheet_rows(const QString& from, const QString& to);
    // Returns a success flag; get_screen_updating reads the current setting back.
    bool set_screen_updating(bool on);
    void format_range(const QString& range, std::optional<bool> wrap = {}, std::optional<int> horizontal = {},
                      std::optional<int> vertical = {}, std::optional<bool> fit_columns = {},
                      std::optional<bool> fit_rows = {}, std::optional<int> orientation = {});
    void set_page_header(std::optional<QString> text, int position);
    void set_page_footer(const QString& text, int position);
    void set_page_margins(int left, int right, int top, int bottom, int paper_size);
    void print_preview(int workbook);
    void print_sheet(const QString& sheet, std::optional<int> from = {}, std::optional<int> to = {},
                     std::optional<int> copies = {}, std::optional<bool> preview = {},
                     std::optional<QString> printer = {}, std::optional<bool> to_file = {},
                     std::optional<bool> collate = {});
    int get_selection_extent(const QString& range, bool by_rows, int& first);
    bool set_display_alerts(bool on);
    void auto_fill(const QString& source, const QString& destination);
    void select_cells(const QString& range);
    void send_keys(const QString& keys, bool wait);
    void set_hidden(const QString& range, bool hidden);
    void set_number_format(const QString& range, const QString& format);
    // Static, so it works without a started application, from the column number alone.
    static QString column_letters(int column);
    bool has_no_active_cell();
    void select_range_only(const QString& range);
    void get_active_cell(int& row, int& column);
    bool set_display_status_bar(bool on);
    bool set_status_bar(const QString& text);
    QString get_status_bar();
    QString describe_excel();
    bool set_cut_copy_mode(bool on);
    void delete_format_conditions();
    void reserved_c() {}
    void protect_range(const QString& range, const QString& password);
    void show_save_as_dialog();

private:
    // Copies made of this object start out with this same reference.
    ObjectRef application_;
    ObjectRef workbook_;
};

}  // namespace korvelin
