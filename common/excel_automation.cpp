/*
 * Drives a running Excel through late-bound automation. Each method walks the Excel object model
 * from the stored application object (ActiveWorkbook, Sheets, Range, Selection and so on) with the
 * automation helpers' get, put and call, and most report success by whether the helpers' last
 * error is empty. application_ is set by start_excel or set_application, and workbook_ only by
 * open_workbook or set_workbook. No other method reads workbook_: they reach workbooks through the
 * application's active workbook and sheet, and several select a range first and then act on
 * Selection, which changes what the operator sees selected.
 */
#include "common/excel_automation.h"

#include <cmath>

namespace korvelin {

namespace au = automation;

namespace {

// The programmatic name handed to the automation layer's create_object in start_excel to start a
// new Excel application.
const QString kApplication = QStringLiteral("Excel.Application");

// An optional text becomes a plain QVariant when present and the automation layer's "missing"
// argument when absent, so Excel applies its own default for that parameter.
QVariant text_or_missing(const std::optional<QString>& text) {
    return text ? QVariant(*text) : au::missing();
}

// The alignment codes of choices 1 to 3; 0 and anything else leave the alignment alone.
std::optional<int> alignment_code(std::optional<int> choice) {
    if (!choice) return std::nullopt;
    switch (*choice) {
    case 1: return -4131;  // left
    case 2: return -4108;  // centre
    case 3: return -4152;  // right
    default: return std::nullopt;
    }
}

}  // namespace

// The application reference is released before the workbook reference; neither is asked to quit or
// close here.
ExcelAutomation::~ExcelAutomation() {
    application_.reset();
    workbook_.reset();
}

// application_ is replaced only when creation succeeds, so a failed start leaves any earlier
// application in place and returns false.
bool ExcelAutomation::start_excel() {
    ObjectRef created;
    if (!au::create_object(kApplication, created)) return false;
    application_ = created;
    return true;
}

ObjectRef ExcelAutomation::get_application() const { return application_; }

// Replaces the application without checking it; a null reference is accepted and leads to a false
// result.
bool ExcelAutomation::set_application(const ObjectRef& application) {
    application_ = application;
    // No late-bound call happens here, so the flag tells whether there is an application now.
    return application_ != nullptr;
}

bool ExcelAutomation::set_visible(bool visible) { return au::put(application_, u"Visible"_qs, visible); }

bool ExcelAutomation::get_visible() { return au::to_bool(au::get(application_, u"Visible"_qs)); }

// Adds the sheet to the active workbook's Sheets and returns the object Add gives back, which may
// be empty if the call fails.
ObjectRef ExcelAutomation::add_sheet() {
    ObjectRef sheets = au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs);
    return au::call_object(sheets, u"Add"_qs);
}

// After the Add, whichever workbook is ActiveWorkbook is the one saved under path.
void ExcelAutomation::save_new_workbook_as(const QString& path) {
    au::call(au::get_object(application_, u"Workbooks"_qs), u"Add"_qs);
    save_workbook_as(path);
}

void ExcelAutomation::new_workbook() {
    ObjectRef book = au::call_object(au::get_object(application_, u"Workbooks"_qs), u"Add"_qs);
    au::get_object(book, u"ActiveSheet"_qs);
}

// An absent index or an index of 0 selects the sheet by name, and an absent name then looks up the
// empty string. Any other index is passed to Item as a position. The result is that of setting
// Name alone.
bool ExcelAutomation::rename_sheet(std::optional<int> index, std::optional<QString> name, const QString& new_name) {
    ObjectRef sheets = au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs);
    ObjectRef sheet = index && *index != 0 ? au::get_object(sheets, u"Item"_qs, {*index})
                                           : au::get_object(sheets, u"Item"_qs, {name.value_or(QString())});
    return au::put(sheet, u"Name"_qs, new_name);
}

// An absent or 0 position means the current sheet count, that is, the last sheet. Example: with 3
// sheets and no position, at = 3. With before false, Copy(missing, Sheets(3)) places the copy
// after sheet 3 and the rename targets index 4. With before true, Copy(Sheets(3)) places it in
// front, so the copy itself is index 3.
bool ExcelAutomation::copy_sheet(const QString& name, std::optional<int> position, std::optional<bool> before,
                                 std::optional<QString> new_name) {
    int at = position.value_or(0);
    if (at == 0) {
        QStringList scratch;
        at = list_sheet_names(scratch);
    }
    ObjectRef sheet = au::get_object(
        au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs), u"Item"_qs, {name});
    const QVariant target = au::get(au::get_object(application_, u"Sheets"_qs), u"Item"_qs, {at});
    const bool in_front = before.value_or(false);
    // With in_front the target goes in Copy's first argument; otherwise the first is left missing
    // and the target goes second.
    bool result = au::to_bool(au::call(sheet, u"Copy"_qs, in_front ? QVariantList{target}
                                                                   : QVariantList{au::missing(), target}));
    const QString renamed = new_name.value_or(QString());
    // When a new name is given, the method's result becomes the rename's result, replacing the
    // copy's.
    if (!renamed.isEmpty()) result = rename_sheet(in_front ? at : at + 1, std::nullopt, renamed);
    return result;
}

// Unlike rename_sheet, any given index, 0 included, selects by position; only an absent index
// falls back to the name. An absent or 0 position again resolves to the last sheet, and the sheet
// is always moved after the target.
bool ExcelAutomation::move_sheet(std::optional<QString> name, std::optional<int> index, std::optional<int> position) {
    ObjectRef sheets = au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs);
    ObjectRef sheet = index ? au::get_object(sheets, u"Item"_qs, {*index})
                            : au::get_object(sheets, u"Item"_qs, {name.value_or(QString())});
    int at = position.value_or(0);
    if (at == 0) {
        QStringList scratch;
        at = list_sheet_names(scratch);
    }
    const QVariant target = au::get(au::get_object(application_, u"Sheets"_qs), u"Item"_qs, {at});
    return au::to_bool(au::call(sheet, u"Move"_qs, {au::missing(), target}));
}

// Alerts are switched off before Delete so Excel does not stop for a confirmation, and are
// switched back on whether or not the deletion worked.
bool ExcelAutomation::delete_sheet(std::optional<QString> name, std::optional<int> index) {
    set_display_alerts(false);
    ObjectRef sheets = au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs);
    ObjectRef sheet = index ? au::get_object(sheets, u"Item"_qs, {*index})
                            : au::get_object(sheets, u"Item"_qs, {name.value_or(QString())});
    au::call(sheet, u"Delete"_qs);
    // The deletion's own outcome, not that of switching the alerts back on.
    const bool deleted = au::last_error().isEmpty();
    set_display_alerts(true);
    return deleted;
}

bool ExcelAutomation::get_screen_updating() { return au::get_bool(application_, u"ScreenUpdating"_qs); }

// A colour index takes precedence over a colour. With neither given, Color is set to the missing
// argument.
bool ExcelAutomation::set_interior_color(const QString& range, std::optional<int> colour_index,
                                         std::optional<int> colour) {
    ObjectRef interior = au::get_object(au::get_object(application_, u"Range"_qs, {range}), u"Interior"_qs);
    if (colour_index) return au::put(interior, u"ColorIndex"_qs, *colour_index);
    return au::put(interior, u"Color"_qs, colour ? QVariant(*colour) : au::missing());
}

// names is cleared first, then filled with items 1 to Count of the active workbook's sheets in
// order. The count is returned even when a name read fails, and copy_sheet and move_sheet use it
// as the last sheet's index.
int ExcelAutomation::list_sheet_names(QStringList& names) {
    names.clear();
    ObjectRef sheets = au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs);
    const int count = int(au::get_number(sheets, u"Count"_qs));
    for (int i = 1; i <= count; ++i)
        names << au::get_text(au::get_object(au::get_object(application_, u"Sheets"_qs), u"Item"_qs, {i}), u"name"_qs);
    return count;
}

// Reads the table names of a workbook file through an ADO connection rather than through Excel.
// The schema rows are walked from MoveFirst with MoveNext, and each TABLE_NAME field is appended.
int ExcelAutomation::list_file_tables(const QString& path, QStringList& names) {
    names.clear();
    ObjectRef connection;
    // The outcome of creating the connection is not checked; the loop below still stops when the
    // schema object is empty.
    au::create_object(u"ADODB.Connection"_qs, connection);
    au::call(connection, u"open"_qs,
             {QStringLiteral("DBQ=") + path + QStringLiteral(";Driver={Microsoft Excel Driver (*.xls)};")});
    ObjectRef schema = au::call_object(connection, u"OpenSchema"_qs, {20});
    au::call(schema, u"MoveFirst"_qs);
    // Without a schema object EOF never reads true; stop instead of looping for ever.
    while (schema && !au::get_bool(schema, u"EOF"_qs) && au::last_error().isEmpty()) {
        names << au::get_text(au::get_object(au::call_object(schema, u"Fields"_qs), u"Item"_qs, {u"TABLE_NAME"_qs}),
                              u"Value"_qs);
        au::call(schema, u"MoveNext"_qs);
    }
    // The schema and the connection are closed even after a failed walk, and the number of names
    // gathered is returned.
    au::call(schema, u"Close"_qs);
    au::call(connection, u"Close"_qs);
    return int(names.size());
}

// The sheet listing goes into a scratch list, so names always ends up empty whatever the workbook
// holds.
void ExcelAutomation::clear_sheet_list(QStringList& names) {
    QStringList scratch;
    list_sheet_names(scratch);
    names.clear();
}

// Selects by index when one is given, otherwise by name. Returns the name read back from the sheet
// after Activate, which can be empty if the lookup failed.
QString ExcelAutomation::activate_sheet(std::optional<QString> name, std::optional<int> index) {
    ObjectRef sheets = au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs);
    ObjectRef sheet = index ? au::get_object(sheets, u"Item"_qs, {*index})
                            : au::get_object(sheets, u"Item"_qs, {name.value_or(QString())});
    au::call(sheet, u"Activate"_qs);
    return au::get_text(sheet, u"name"_qs);
}

// The active sheet's name is written into name; its 1-based Index is returned.
int ExcelAutomation::get_active_sheet(QString& name) {
    ObjectRef sheet = au::get_object(application_, u"ActiveSheet"_qs);
    name = au::get_text(sheet, u"name"_qs);
    return int(au::get_number(sheet, u"Index"_qs));
}

// Only the first error is kept: a failed row count is not masked by a later successful column
// count. Example: if Rows fails and Columns succeeds, the Rows error is returned and both counts
// are reset to 0.
QString ExcelAutomation::get_used_range_size(int& rows, int& columns) {
    ObjectRef used = au::get_object(au::get_object(application_, u"ActiveSheet"_qs), u"UsedRange"_qs);
    rows = int(au::get_number(au::get_object(used, u"Rows"_qs), u"Count"_qs));
    QString error = au::last_error();
    columns = int(au::get_number(au::get_object(used, u"Columns"_qs), u"Count"_qs));
    if (error.isEmpty()) error = au::last_error();
    if (!error.isEmpty()) rows = columns = 0;
    return error;
}

// Unlike the size query, a failure leaves whatever numbers were read in first_row and
// first_column; only the first error is returned.
QString ExcelAutomation::get_used_range_origin(int& first_row, int& first_column) {
    ObjectRef used = au::get_object(au::get_object(application_, u"ActiveSheet"_qs), u"UsedRange"_qs);
    first_row = int(au::get_number(au::get_object(used, u"Rows"_qs), u"Row"_qs));
    QString error = au::last_error();
    first_column = int(au::get_number(au::get_object(used, u"Columns"_qs), u"Column"_qs));
    if (error.isEmpty()) error = au::last_error();
    return error;
}

// workbook_ is cleared before the Open, so a failed open leaves it null and returns false rather
// than keeping the previous workbook.
bool ExcelAutomation::open_workbook(const QString& path, std::optional<QString> password) {
    workbook_.reset();
    ObjectRef books = au::get_object(application_, u"Workbooks"_qs);
    // With a password, three missing arguments fill the positions between path and the password,
    // which is then given in both the fifth and sixth positions.
    const QVariantList args = password ? QVariantList{path, au::missing(), au::missing(), au::missing(), *password, *password}
                                       : QVariantList{path};
    workbook_ = au::call_object(books, u"Open"_qs, args);
    return workbook_ != nullptr;
}

ObjectRef ExcelAutomation::get_workbook() const { return workbook_; }

bool ExcelAutomation::set_workbook(const ObjectRef& workbook) {
    workbook_ = workbook;
    return workbook_ != nullptr;
}

// Uses the same argument shapes as open_workbook, passed to Workbooks' add. The result is returned
// to the caller and not stored in workbook_.
ObjectRef ExcelAutomation::add_workbook_from_template(const QString& template_path, std::optional<QString> password) {
    ObjectRef books = au::get_object(application_, u"Workbooks"_qs);
    const QVariantList args = password ? QVariantList{template_path, au::missing(), au::missing(), au::missing(),
                                                      *password, *password}
                                       : QVariantList{template_path};
    return au::call_object(books, u"add"_qs, args);
}

ObjectRef ExcelAutomation::open_xml(const QString& path) {
    return au::call_object(au::get_object(application_, u"Workbooks"_qs), u"OpenXML"_qs, {path});
}

void ExcelAutomation::close_workbooks() { au::call(au::get_object(application_, u"Workbooks"_qs), u"Close"_qs); }

// sheet, row and column are all passed to Excel as given, so the sheet is a position in the active
// workbook and row and column are 1-based cell coordinates.
bool ExcelAutomation::write_sheet_cell(int sheet, int row, int column, const QString& value) {
    ObjectRef sheets = au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs);
    ObjectRef cells = au::get_object(au::get_object(au::get_object(sheets, u"Item"_qs, {sheet}), u"Cells"_qs), u"Cells"_qs);
    return au::put(cells, u"Item"_qs, {row, column}, value);
}

// Each direction is applied on its own only when alignment_code gives a code, so choice 0 or an
// absent choice leaves that direction as it was. The Range is fetched again for each put.
void ExcelAutomation::set_alignment(const QString& range, std::optional<int> horizontal, std::optional<int> vertical) {
    if (auto code = alignment_code(horizontal))
        au::put(au::get_object(application_, u"Range"_qs, {range}), u"HorizontalAlignment"_qs, *code);
    if (auto code = alignment_code(vertical))
        au::put(au::get_object(application_, u"Range"_qs, {range}), u"VerticalAlignment"_qs, *code);
}

// An absent flag means superscript and false means subscript. Only the chosen attribute is set to
// true; the other is not cleared.
void ExcelAutomation::set_characters_script(const QString& cell, int start, int length, std::optional<bool> superscript) {
    ObjectRef range = au::get_object(au::get_object(application_, u"Cells"_qs), u"Range"_qs, {cell});
    ObjectRef font = au::get_object(au::get_object(range, u"Characters"_qs, {start, length}), u"Font"_qs);
    au::put(font, superscript.value_or(true) ? u"Superscript"_qs : u"Subscript"_qs, true);
}

void ExcelAutomation::write_cell(const QString& address, const QString& value) {
    au::put(au::get_object(application_, u"Range"_qs, {address}), u"Value"_qs, value);
}

// Works on the object select_range returns, which is empty when the selection failed.
void ExcelAutomation::set_autofilter(const QString& range) { au::call(select_range(range), u"AutoFilter"_qs); }

void ExcelAutomation::write_formula(const QString& address, const QString& formula) {
    au::put(au::get_object(application_, u"Range"_qs, {address}), u"Formula"_qs, formula);
}

// The macro's return value is discarded; success means only that the helpers recorded no error.
bool ExcelAutomation::run_macro(const QString& name) {
    au::to_object(au::call(application_, u"run"_qs, {name}));
    return au::last_error().isEmpty();
}

// Returns Selection only when selecting the range raised no error, and an empty reference
// otherwise, which hide_values checks for.
ObjectRef ExcelAutomation::select_range(const QString& range) {
    au::call(au::get_object(application_, u"Range"_qs, {range}), u"select"_qs);
    if (!au::last_error().isEmpty()) return {};
    return au::get_object(application_, u"Selection"_qs);
}

QString ExcelAutomation::read_formula(const QString& address) {
    return au::get_text(au::get_object(application_, u"Range"_qs, {address}), u"Formula"_qs);
}

// Item may come back as an object reference to the cell rather than a value; in that case its
// Value is read explicitly.
QVariant ExcelAutomation::read_sheet_cell(int sheet, int row, int column) {
    ObjectRef sheets = au::get_object(au::get_object(application_, u"ActiveWorkbook"_qs), u"Sheets"_qs);
    ObjectRef cells = au::get_object(au::get_object(au::get_object(sheets, u"Item"_qs, {sheet}), u"Cells"_qs), u"Cells"_qs);
    QVariant item = au::get(cells, u"Item"_qs, {row, column});
    // A cell read as a variant gives its value, as a cell's default member does.
    if (ObjectRef cell = au::to_object(item)) return au::get(cell, u"Value"_qs);
    return item;
}

QString ExcelAutomation::read_cell(const QString& address) {
    return au::get_text(au::get_object(application_, u"Range"_qs, {address}), u"Value"_qs);
}

void ExcelAutomation::save_workbook_as(const QString& path) {
    au::call(au::get_object(application_, u"ActiveWorkbook"_qs), u"SaveAs"_qs, {path});
}

bool ExcelAutomation::export_as_pdf(const QString& path) {
    ObjectRef book = au::get_object(application_, u"ActiveWorkbook"_qs);
    // The arguments are passed positionally as given, with two left missing.
    au::call(book, u"ExportAsFixedFormat"_qs, {0, path, 1, true, false, au::missing(), au::missing(), false});
    // The export's own outcome: reading the workbook again afterwards would always succeed.
    return au::last_error().isEmpty();
}

void ExcelAutomation::save_workbook() { au::call(au::get_object(application_, u"ActiveWorkbook"_qs), u"Save"_qs); }

// The range is selected first so that Locked is applied through Selection.
void ExcelAutomation::lock_selection(const QString& range) {
    select_range_only(range);
    au::call(au::get_object(application_, u"Selection"_qs), u"Locked"_qs, {true});
}

// The three flags follow the password positionally. Success means that no error was recorded.
bool ExcelAutomation::protect_sheet(const QString& password) {
    au::call(au::get_object(application_, u"ActiveSheet"_qs), u"Protect"_qs, {password, false, true, false});
    return au::last_error().isEmpty();
}

bool ExcelAutomation::can_edit_active_cell() {
    return au::get_bool(au::get_object(application_, u"ActiveCell"_qs), u"AllowEdit"_qs);
}

// Succeeds only when there was no error and Unprotect's result converts to true; without a
// password, no arguments are passed.
bool ExcelAutomation::unprotect(std::optional<QString> password) {
    const QVariant result = au::call(application_, u"Unprotect"_qs, password ? QVariantList{*password} : QVariantList{});
    return au::last_error().isEmpty() && au::to_bool(result);
}

// The reference is dropped after Quit, so later calls find no application.
void ExcelAutomation::quit_excel() {
    au::call(application_, u"Quit"_qs);
    application_.reset();
}

QString ExcelAutomation::get_workbook_path() {
    return au::get_text(au::get_object(application_, u"ActiveWorkbook"_qs), u"path"_qs);
}

namespace {

// Each entry is an item index into a range's Borders collection. draw_borders treats 12 and 11 as
// the inside lines and the other four as the outer edges.
constexpr int kBorderItems[] = {12, 11, 9, 7, 10, 8};  // inside horizontal, inside vertical, bottom, left, right, top

// Selects the line styles draw_borders gives to the inside and outer items.
enum class BorderKind { plain, dotted_inside, double_outside };

// first_cell and last_cell are joined as "first:last". Example: "A1" and "C4" give "A1:C4".
void draw_borders(const ObjectRef& application, const QString& first_cell, const QString& last_cell,
                  std::optional<int> weight, std::optional<int> colour, BorderKind kind) {
    ObjectRef borders = au::get_object(
        au::get_object(application, u"range"_qs, {first_cell + u':' + last_cell}), u"Borders"_qs);
    // Without a weight, each of the six items gets LineStyle -4142 and colour is ignored.
    if (!weight) {
        for (int item : kBorderItems) au::put(au::get_object(borders, u"Item"_qs, {item}), u"LineStyle"_qs, -4142);
        return;
    }
    // Weight and Color are set on the whole Borders collection first. The per-item styles follow,
    // and double_outside then overrides the inside items' weight with 2.
    au::put(borders, u"Weight"_qs, *weight);
    au::put(borders, u"Color"_qs, colour.value_or(0));
    for (int item : kBorderItems) {
        ObjectRef border = au::get_object(borders, u"Item"_qs, {item});
        const bool inside = item == 12 || item == 11;
        // dotted_inside gives the inside items -4118 and the outer edges 1. double_outside gives
        // the inside items 1 and the outer edges -4119. plain gives all six items 1.
        if (kind == BorderKind::dotted_inside) {
            au::put(border, u"LineStyle"_qs, inside ? -4118 : 1);
        } else if (kind == BorderKind::double_outside) {
            au::put(border, u"LineStyle"_qs, inside ? 1 : -4119);
            if (inside) au::put(border, u"Weight"_qs, 2);
        } else {
            au::put(border, u"LineStyle"_qs, 1);
        }
    }
}

}  // namespace

void ExcelAutomation::set_borders(const QString& first_cell, const QString& last_cell, std::optional<int> weight,
                                  std::optional<int> colour) {
    draw_borders(application_, first_cell, last_cell, weight, colour, BorderKind::plain);
}

void ExcelAutomation::set_borders_dotted_inside(const QString& first_cell, const QString& last_cell,
                                                std::optional<int> weight, std::optional<int> colour) {
    draw_borders(application_, first_cell, last_cell, weight, colour, BorderKind::dotted_inside);
}

void ExcelAutomation::set_borders_double_outside(const QString& first_cell, const QString& last_cell,
                                                 std::optional<int> weight, std::optional<int> colour) {
    draw_borders(application_, first_cell, last_cell, weight, colour, BorderKind::double_outside);
}

// Color is always set, to 0 when absent, even if neither style is given. An absent style leaves
// that group of borders untouched, and absent weights default to 2.
void ExcelAutomation::set_borders_styled(const QString& range, std::optional<int> inside_style,
                                         std::optional<int> inside_weight, std::optional<int> outside_style,
                                         std::optional<int> outside_weight, std::optional<int> colour) {
    ObjectRef borders = au::get_object(au::get_object(application_, u"range"_qs, {range}), u"Borders"_qs);
    au::put(borders, u"Color"_qs, colour.value_or(0));
    const int inner_weight = inside_weight.value_or(2), outer_weight = outside_weight.value_or(2);
    if (inside_style) {
        for (int item : {12, 11}) {
            ObjectRef border = au::get_object(borders, u"Item"_qs, {item});
            au::put(border, u"LineStyle"_qs, *inside_style);
            au::put(border, u"Weight"_qs, inner_weight);
        }
    }
    if (outside_style) {
        // i + 6 walks items 7 to 10, the four outer edges of kBorderItems. No weight is written
        // when the outside style is -4119.
        for (int i = 1; i <= 4; ++i) {
            ObjectRef border = au::get_object(borders, u"Item"_qs, {i + 6});
            au::put(border, u"LineStyle"_qs, *outside_style);
            if (*outside_style != -4119) au::put(border, u"Weight"_qs, outer_weight);
        }
    }
}

// Only the properties given are changed. The Font object is fetched afresh for each put, and size
// is widened to double before it is sent.
void ExcelAutomation::set_font(const QString& range, std::optional<QString> name, std::optional<float> size,
                               std::optional<int> colour, std::optional<bool> bold, std::optional<bool> italic,
                               std::optional<bool> underline, std::optional<bool> strikethrough) {
    auto font = [&] { return au::get_object(au::get_object(application_, u"Range"_qs, {range}), u"Font"_qs); };
    if (name) au::put(font(), u"Name"_qs, *name);
    if (size) au::put(font(), u"Size"_qs, double(*size));
    if (colour) au::put(font(), u"Color"_qs, *colour);
    if (bold) au::put(font(), u"Bold"_qs, *bold);
    if (italic) au::put(font(), u"Italic"_qs, *italic);
    if (strikethrough) au::put(font(), u"Strikethrough"_qs, *strikethrough);
    if (underline) au::put(font(), u"UnderLine"_qs, *underline);
}

// After merging, HorizontalAlignment is invoked with -4108, the same code alignment_code uses for
// centre.
void ExcelAutomation::merge_cells(const QString& range) {
    au::call(au::get_object(application_, u"Range"_qs, {range}), u"Merge"_qs);
    au::call(au::get_object(application_, u"Range"_qs, {range}), u"HorizontalAlignment"_qs, {-4108});
}

// ";;;" is a number format with empty sections, so values stay in the cells but are not displayed.
// Un-hiding applies the local general format. Returns false without changing anything when the
// range cannot be selected.
bool ExcelAutomation::hide_values(const QString& range, bool hide) {
    ObjectRef selection = select_range(range);
    if (!selection) return false;
    return au::put(selection, u"NumberFormatLocal"_qs, hide ? u";;;"_qs : u"G/通用格式"_qs);
}

void ExcelAutomation::copy_range(const QString& range) {
    au::call(au::get_object(application_, u"Range"_qs, {range}), u"Copy"_qs);
}

void ExcelAutomation::paste_special(const QString& range) {
    au::call(au::get_object(application_, u"Range"_qs, {range}), u"PasteSpecial"_qs);
}

// Reaches the range through the application's Cells rather than directly through the application's
// Range.
void ExcelAutomation::paste_special_in_cells(const QString& range) {
    au::call(au::get_object(au::get_object(application_, u"Cells"_qs), u"Range"_qs, {range}), u"PasteSpecial"_qs);
}

void ExcelAutomation::cut_range(const QString& range) {
    au::call(au::get_object(application_, u"Range"_qs, {range}), u"Cut"_qs);
}

void ExcelAutomation::insert_columns(const QString& range) {
    au::call(au::get_object(au::get_object(application_, u"Range"_qs, {range}), u"Columns"_qs), u"Insert"_qs);
}

void ExcelAutomation::insert_rows(const QString& range) {
    au::call(au::get_object(au::get_object(application_, u"Range"_qs, {range}), u"Rows"_qs), u"Insert"_qs);
}

// The row number itself is passed as Range's argument, and the whole row of that range is deleted.
void ExcelAutomation::delete_entire_row(int row) {
    au::call(au::get_object(au::get_object(application_, u"Range"_qs, {row}), u"EntireRow"_qs), u"Delete"_qs);
}

void ExcelAutomation::delete_entire_column(const QString& range) {
    au::call(au::get_object(au::get_object(application_, u"Range"_qs, {range}), u"EntireColumn"_qs), u"Delete"_qs);
}

// Rows.Delete here is given the argument 3; the column version passes 4.
void ExcelAutomation::delete_range_rows(const QString& range) {
    ObjectRef cells = au::get_object(au::get_object(application_, u"Cells"_qs), u"Range"_qs, {range});
    au::call(au::get_object(cells, u"Rows"_qs), u"Delete"_qs, {3});
}

void ExcelAutomation::delete_range_columns(const QString& range) {
    ObjectRef cells = au::get_object(au::get_object(application_, u"Cells"_qs), u"Range"_qs, {range});
    au::call(au::get_object(cells, u"Columns"_qs), u"Delete"_qs, {4});
}

// Always acts on the first worksheet, whatever sheet is active. from and to are Range's two corner
// arguments.
void ExcelAutomation::delete_first_sheet_rows(const QString& from, const QString& to) {
    ObjectRef sheet = au::get_object(au::get_object(application_, u"Worksheets"_qs), u"Item"_qs, {1});
    au::call(au::get_object(au::get_object(sheet, u"Range"_qs, {from, to}), u"EntireRow"_qs), u"Delete"_qs);
}

bool ExcelAutomation::set_screen_updating(bool on) { return au::put(application_, u"ScreenUpdating"_qs, on); }

// The range is selected first. Wrap, fit and orientation go through the selection, while alignment
// goes through set_alignment, which addresses the range again. Rows are autofitted before columns,
// each over the selection's CurrentRegion.
void ExcelAutomation::format_range(const QString& range, std::optional<bool> wrap, std::optional<int> horizontal,
                                   std::optional<int> vertical, std::optional<bool> fit_columns,
                                   std::optional<bool> fit_rows, std::optional<int> orientation) {
    ObjectRef selection = select_range(range);
    if (wrap) au::put(selection, u"WrapText"_qs, *wrap);
    set_alignment(range, horizontal, vertical);
    if (fit_rows)
        au::call(au::get_object(au::get_object(selection, u"CurrentRegion"_qs), u"Rows"_qs), u"AutoFit"_qs);
    if (fit_columns)
        au::call(au::get_object(au::get_object(selection, u"CurrentRegion"_qs), u"Columns"_qs), u"AutoFit"_qs);
    if (orientation) au::put(selection, u"Orientation"_qs, *orientation);
}

// position 0, 1 and 2 choose the left, centre and right header. Any other value changes nothing.
// An absent text sends the missing argument.
void ExcelAutomation::set_page_header(std::optional<QString> text, int position) {
    static const QString names[] = {u"LeftHeader"_qs, u"CenterHeader"_qs, u"RightHeader"_qs};
    if (position < 0 || position > 2) return;
    ObjectRef setup = au::get_object(au::get_object(application_, u"ActiveSheet"_qs), u"PageSetup"_qs);
    au::put(setup, names[position], text_or_missing(text));
}

// Same positions as the header, but the text is always sent.
void ExcelAutomation::set_page_footer(const QString& text, int position) {
    static const QString names[] = {u"LeftFooter"_qs, u"CenterFooter"_qs, u"RightFooter"_qs};
    if (position < 0 || position > 2) return;
    ObjectRef setup = au::get_object(au::get_object(application_, u"ActiveSheet"_qs), u"PageSetup"_qs);
    au::put(setup, names[position], text);
}

// The margins and the paper size are sent as given.
void ExcelAutomation::set_page_margins(int left, int right, int top, int bottom, int paper_size) {
    ObjectRef setup = au::get_object(au::get_object(application_, u"ActiveSheet"_qs), u"PageSetup"_qs);
    au::put(setup, u"LeftMargin"_qs, left);
    au::put(setup, u"RightMargin"_qs, right);
    au::put(setup, u"TopMargin"_qs, top);
    au::put(setup, u"BottomMargin"_qs, bottom);
    au::put(setup, u"PaperSize"_qs, paper_size);
}

// workbook is a position in the Workbooks collection, not the stored workbook_.
void ExcelAutomation::print_preview(int workbook) {
    ObjectRef book = au::get_object(au::get_object(application_, u"Workbooks"_qs), u"Item"_qs, {workbook});
    au::call(book, u"PrintPreview"_qs);
}

// The sheet is activated by name, then the active window's selected sheets are printed. Absent
// bounds are sent as -1, copies default to 1, the three flags default to false, and an absent
// printer is sent as missing.
void ExcelAutomation::print_sheet(const QString& sheet, std::optional<int> from, std::optional<int> to,
                                  std::optional<int> copies, std::optional<bool> preview,
                                  std::optional<QString> printer, std::optional<bool> to_file,
                                  std::optional<bool> collate) {
    activate_sheet(sheet);
    ObjectRef selected =
        au::get_object(au::get_object(application_, u"ActiveWindow"_qs), u"SelectedSheets"_qs);
    au::call(selected, u"PrintOut"_qs,
             {from.value_or(-1), to.value_or(-1), copies.value_or(1), preview.value_or(false),
              text_or_missing(printer), to_file.value_or(false), collate.value_or(false)});
}

// Selects the range, then counts its rows or columns and writes the first row or column number
// into first. Example: "B3:D7" by rows gives 5 with first = 3, and by columns gives 3 with first =
// 2.
int ExcelAutomation::get_selection_extent(const QString& range, bool by_rows, int& first) {
    au::call(au::get_object(application_, u"Range"_qs, {range}), u"Select"_qs);
    ObjectRef part = au::get_object(au::get_object(application_, u"Selection"_qs), by_rows ? u"Rows"_qs : u"Columns"_qs);
    const int count = int(au::get_number(part, u"Count"_qs));
    first = int(au::get_number(part, by_rows ? u"Row"_qs : u"Column"_qs));
    return count;
}

bool ExcelAutomation::set_display_alerts(bool on) { return au::put(application_, u"DisplayAlerts"_qs, on); }

// The source is selected and autofilled into the destination range, which is passed as an object
// variant, with fill type 0.
void ExcelAutomation::auto_fill(const QString& source, const QString& destination) {
    ObjectRef selection = select_range(source);
    const QVariant target = au::from_object(au::get_object(application_, u"Range"_qs, {destination}));
    au::call(selection, u"AutoFill"_qs, {target, 0});
}

void ExcelAutomation::select_cells(const QString& range) {
    au::call(au::get_object(application_, u"Range"_qs, {range}), u"Select"_qs);
}

void ExcelAutomation::send_keys(const QString& keys, bool wait) {
    au::call(application_, u"SendKeys"_qs, {keys, wait});
}

// Example: "3:5" hides rows 3 to 5 and "C:D" hides columns C and D. An empty range, or one
// starting with '0', is treated as columns. The hidden flag goes to the selected range's entire
// rows or columns.
void ExcelAutomation::set_hidden(const QString& range, bool hidden) {
    // A row reference starts with a digit (3:5), a column reference with a letter (C:D).
    const bool rows = !range.isEmpty() && range[0].isDigit() && range[0] != u'0';
    ObjectRef part = au::get_object(select_range(range), rows ? u"EntireRow"_qs : u"EntireColumn"_qs);
    au::put(part, u"Hidden"_qs, hidden);
}

void ExcelAutomation::set_number_format(const QString& range, const QString& format) {
    au::put(select_range(range), u"NumberFormatLocal"_qs, format);
}

// Converts a number to column letters, handling the "no zero digit" case by mapping a remainder of
// 0 to Z and borrowing one. Examples: 28 → "AB"; 26 → "Z", since (26 - 1) / 26 = 0; 52 → "AZ". A
// negative column gives an empty text, and 0 gives "Z".
QString ExcelAutomation::column_letters(int column) {
    if (column < 0) return {};
    QString text;
    do {
        const int r = column % 26;
        if (r == 0) {
            text.prepend(u'Z');
            column = (column - 1) / 26;
        } else {
            text.prepend(QChar(char16_t(64 + r)));
            column /= 26;
        }
    } while (column != 0);
    return text;
}

// A row whose magnitude is at most 1e-7, meaning effectively 0, counts as no active cell.
bool ExcelAutomation::has_no_active_cell() {
    const double row = au::get_number(au::get_object(application_, u"ActiveCell"_qs), u"Row"_qs);
    return std::fabs(row) <= 1e-7;
}

// Selects the range and drops the returned Selection.
void ExcelAutomation::select_range_only(const QString& range) { select_range(range); }

void ExcelAutomation::get_active_cell(int& row, int& column) {
    ObjectRef cell = au::get_object(application_, u"ActiveCell"_qs);
    row = int(au::get_number(cell, u"Row"_qs));
    column = int(au::get_number(cell, u"Column"_qs));
}

bool ExcelAutomation::set_display_status_bar(bool on) { return au::put(application_, u"DisplayStatusBar"_qs, on); }

bool ExcelAutomation::set_status_bar(const QString& text) { return au::put(application_, u"StatusBar"_qs, text); }

QString ExcelAutomation::get_status_bar() { return au::get_text(application_, u"StatusBar"_qs); }

// Builds eight lines, each a label followed by the application property's text and a CR LF pair,
// in the order of the table.
QString ExcelAutomation::describe_excel() {
    static const std::pair<const char16_t*, const char16_t*> lines[] = {
        {u"excel版本信息:", u"CalculationVersion"},
        {u"excel当前允许使用的内存:", u"MemoryFree"},
        {u"excel当前已使用的内存:", u"MemoryUsed"},
        {u"excel可以使用的内存:", u"MemoryTotal"},
        {u"excel本机操作系统的名称和版本:", u"OperatingSystem"},
        {u"excel登记的组织名:", u"OrganizationName"},
        {u"excel当前用户名:", u"username"},
        {u"excel当前使用的Excel版本:", u"Version"},
    };
    QString text;
    for (const auto& [label, property] : lines)
        text += QString::fromUtf16(label) + au::get_text(application_, QString::fromUtf16(property)) + u"\r\n"_qs;
    return text;
}

bool ExcelAutomation::set_cut_copy_mode(bool on) { return au::put(application_, u"CutCopyMode"_qs, on); }

void ExcelAutomation::delete_format_conditions() {
    au::call(au::get_object(au::get_object(application_, u"Cells"_qs), u"FormatConditions"_qs), u"Delete"_qs);
}

// The sheet is unprotected and the range selected before protecting it again with the same
// password. Afterwards the selection returns to A1.
void ExcelAutomation::protect_range(const QString& range, const QString& password) {
    unprotect(password);
    select_range_only(range);
    protect_sheet(password);
    select_range_only(u"A1"_qs);
}

// Shows entry 5 of the application's Dialogs collection. The dialog's result is not read.
void ExcelAutomation::show_save_as_dialog() {
    ObjectRef dialog = au::get_object(au::get_object(application_, u"Dialogs"_qs), u"Item"_qs, {5});
    au::call(dialog, u"Show"_qs);
}

}  // namespace korvelin
