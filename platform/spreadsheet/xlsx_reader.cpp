/*
 * Reads an .xlsx package in a fixed order. The package relationships find the workbook part, and
 * the workbook's own relationships give the sheet targets and the shared strings and styles parts.
 * The workbook part then lists the sheets in tab order. Shared strings and per-style date flags
 * are parsed once into lists that each Sheet handler reads through a SheetContext, and each sheet
 * part is streamed into one SpreadsheetSheet. All handlers are event callbacks driven by
 * parse_xml_part; they charge each entry, name and text to the read budget and store nothing once
 * a charge fails.
 */
#include "platform/spreadsheet/xlsx_reader.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/spreadsheet/number_formats.h"
#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_limits.h"
#include "platform/spreadsheet/xml_part_parser.h"
#include "platform/spreadsheet/xml_values.h"
#include "platform/spreadsheet/zip_package.h"

namespace korvelin {

namespace {

// Style, format and tab numbers: more digits than any file holds are no number.
constexpr size_t kIndexDigits = 9;

// "xl/" + "worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml" or "../x.xml", normalised to a
// part name without a leading slash.
QString resolve_target(const QString& base_folder, const QString& target) {
    // An absolute target drops its slash and ignores the base; a relative one is joined to the
    // base folder, so base "xl/" and "../x.xml" give the pieces xl, .., x.xml and the result
    // "x.xml".
    QString path = target.startsWith(u'/') ? target.mid(1) : base_folder + target;
    QStringList out;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            // A ".." above the package root is dropped instead of leaving the package, so
            // "../../a" from an empty base gives "a".
            if (!out.isEmpty()) out.removeLast();
        } else if (piece != u".") {
            out << piece;
        }
    }
    return out.join(u'/');
}

QString folder_of(const QString& part) {
    const int slash = part.lastIndexOf(u'/');
    // Keeps the trailing slash so resolve_target can append a target directly; a part at the root
    // has an empty folder.
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString rels_part_of(const QString& part) {
    const int slash = part.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; for the empty part name the slash is
    // -1, so both halves are empty and the result is "_rels/.rels", the package's own
    // relationships.
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The relationships of one part: the targets by id, and the first of each kind the workbook needs.
class Relationships : public XmlPartHandler {
public:
    explicit Relationships(const QString& part) : base_(folder_of(part)) {}

    QHash<QString, QString> targets;
    QString office_document, shared_strings, styles;

    void start_element(std::string_view name, const XmlAttributes& a) override {
        // Links to outside files never enter targets or the first-of-kind fields.
        if (name != "Relationship" || a.value("TargetMode") == "External") return;
        const std::string_view id = a.value("Id"), type = a.value("Type"), target = a.value("Target");
        // Each relationship costs one entry plus the UTF-16 length of its id and target; a failed
        // charge stops the parse before anything of it is stored.
        if (!charge(ReadAccount::entries) || !charge(ReadAccount::names, utf16_units(id) + utf16_units(target)))
            return;
        const QString resolved = resolve_target(base_, utf8_text(target));
        targets.insert(utf8_text(id), resolved);
        // Type URIs are matched by their ending, so the namespace in front does not matter.
        QString* first = ends_with(type, "/officeDocument") ? &office_document
                         : ends_with(type, "/sharedStrings") ? &shared_strings
                         : ends_with(type, "/styles")        ? &styles
                                                             : nullptr;
        // Only the first relationship of each kind is kept; later ones stay reachable by id in
        // targets.
        if (first && first->isEmpty()) *first = resolved;
    }
    void end_element(std::string_view) override {}

private:
    QString base_;
};

bool read_relationships(const ZipPackage& zip, const QString& part, Relationships& rels, QString& error) {
    // A missing .rels part leaves rels empty and still succeeds, since parse_xml_part treats an
    // absent part as empty unless the budget ran out.
    return parse_xml_part(zip, rels_part_of(part), rels, QStringLiteral("部件关系已损坏"), error);
}

struct SheetEntry {
    QString name, part;
    bool selected = false;
};

class Workbook : public XmlPartHandler {
public:
    explicit Workbook(const Relationships& rels) : rels_(rels) {}

    std::vector<SheetEntry> entries;
    bool date1904 = false;
    // Only the first workbookView that carries activeTab sets this; later views are ignored.
    int active_tab = -1;  // none given

    void start_element(std::string_view name, const XmlAttributes& a) override {
        if (name == "workbookPr") {
            const std::string_view d = a.value("date1904");
            // Only "1" or "true" selects the 1904 date system; an absent or other value keeps the
            // 1900 system.
            date1904 = d == "1" || d == "true";
        } else if (name == "workbookView" && active_tab < 0 && a.has("activeTab")) {
            // An unreadable or negative activeTab becomes 0, not -1, so the attribute still counts
            // as given: activeTab="abc" makes tab 0 active.
            active_tab = std::max(0, xml_whole_number(a.value("activeTab"), kIndexDigits).value_or(0));
        } else if (name == "sheet") {
            const std::string_view sheet_name = a.value("name");
            std::string_view id;
            // The relationship id is taken only from a prefixed "id" attribute, such as r:id; a
            // plain id is not used.
            a.for_each([&id](std::string_view local, std::string_view value, bool prefixed) {
                if (local == "id" && prefixed) id = value;
            });
            if (!charge(ReadAccount::sheets) || !charge(ReadAccount::names, utf16_units(sheet_name))) return;
            // An id with no matching relationship gives an empty part, which read_xlsx_package
            // reads as a sheet without cells.
            entries.push_back({utf8_text(sheet_name), rels_.targets.value(utf8_text(id))});
        }
    }
    void end_element(std::string_view) override {}

private:
    const Relationships& rels_;
};

// The text of a string item (<si> or <is>): its <t> elements, leaving out phonetic runs. Kept,
// so every character is paid for as it comes.
class StringItem {
public:
    // Must run before each item so that a phonetic depth or open text left by the previous item
    // does not carry over.
    void clear() {
        text.clear();
        phonetic_ = 0;
        in_text_ = false;
    }
    void start(std::string_view name) {
        // phonetic_ counts nested rPh runs, and a <t> opens text only at depth zero, so readings
        // inside any run are skipped.
        if (name == "rPh") ++phonetic_;
        else if (name == "t" && phonetic_ == 0) in_text_ = true;
    }
    void end(std::string_view name) {
        if (name == "rPh") --phonetic_;
        else if (name == "t") in_text_ = false;
    }
    bool in_text() const { return in_text_; }
    void append(std::string_view piece) {
        // The parser can hand one text over in several pieces, so the first piece sets the text
        // and later ones append.
        if (text.isEmpty()) text = utf8_text(piece);
        else text += utf8_text(piece);
    }

    QString text;

private:
    int phonetic_ = 0;
    bool in_text_ = false;
};

// Collects each <si> in document order, so the number in a cell of type "s" is an index into
// strings.
class SharedStrings : public XmlPartHandler {
public:
    QStringList strings;

    void start_element(std::string_view name, const XmlAttributes&) override {
        // Outside an item only <si> matters; inside one, every start tag, a nested <si> included,
        // goes to the StringItem.
        if (!in_item_) {
            if (name == "si") {
                in_item_ = true;
                item_.clear();
            }
        } else {
            item_.start(name);
        }
    }
    void end_element(std::string_view name) override {
        if (!in_item_) return;
        // Any end tag inside an item other than </si> updates the item's text state.
        if (name != "si") return item_.end(name);
        in_item_ = false;
        // Each entry costs its place in the list even when empty.
        if (!charge(ReadAccount::texts)) return;
        // Drops spare capacity left over from appending when it exceeds 16 units, so each kept
        // string does not carry growth room.
        if (item_.text.capacity() > item_.text.size() + 16) item_.text.squeeze();
        strings << std::move(item_.text);
    }
    void characters(std::string_view text) override {
        // Text is paid for in UTF-16 units before it is kept.
        if (in_item_ && item_.in_text() && charge(ReadAccount::text_units, utf16_units(text))) item_.append(text);
    }

private:
    bool in_item_ = false;
    StringItem item_;
};

// For each cell style index: whether its number format shows a date or time.
class DateStyles : public XmlPartHandler {
public:
    // Entry i belongs to the i-th <xf> inside <cellXfs>, which is what a cell's "s" attribute
    // counts.
    std::vector<bool> styles;

    void start_element(std::string_view name, const XmlAttributes& a) override {
        if (name == "numFmt") {
            if (!charge(ReadAccount::entries)) return;
            const int id = xml_whole_number(a.value("numFmtId"), kIndexDigits).value_or(0);
            // A later numFmt with the same id replaces the earlier one; an unreadable id is taken
            // as 0. Only formats read before an <xf> are looked up for it.
            custom_.insert(id, format_code_is_date(utf8_text(a.value("formatCode"))));
        } else if (name == "cellXfs") {
            // Only <xf> inside <cellXfs> is counted; <xf> elements elsewhere, such as in
            // cellStyleXfs, would otherwise shift the indices.
            in_cell_xfs_ = true;
        } else if (in_cell_xfs_ && name == "xf") {
            if (!charge(ReadAccount::entries)) return;
            const int id = xml_whole_number(a.value("numFmtId"), kIndexDigits).value_or(0);
            const auto custom = custom_.constFind(id);
            // A custom format with that id overrides the built-in meaning of the same id.
            styles.push_back(custom != custom_.constEnd() ? *custom : builtin_format_is_date(id));
        }
    }
    void end_element(std::string_view name) override {
        if (name == "cellXfs") in_cell_xfs_ = false;
    }

private:
    QHash<int, bool> custom_;
    bool in_cell_xfs_ = false;
};

// "B12" -> row 11, column 1; false for anything outside the sheet.
bool parse_cell_name(std::string_view ref, int& row, int& column) {
    // Letters build a base-26 column: "B12" gives 2 and row 12, so row 11 and column 1; "AA1"
    // gives 1*26+1 = 27, so column 26.
    size_t letters = 0;
    int col = 0;
    while (letters < ref.size() && ((ref[letters] >= 'A' && ref[letters] <= 'Z') || (ref[letters] >= 'a' && ref[letters] <= 'z'))) {
        // Clearing bit 0x20 turns a lower-case ASCII letter into its upper-case form.
        col = col * 26 + ((ref[letters] & ~0x20) - 'A' + 1);
        // More than three letters is refused before col can grow large.
        if (++letters > 3) return false;
    }
    const std::optional<int> number = xml_whole_number(ref.substr(letters), 7);
    // The name's row and column count from 1 and are returned from 0; a sign, row 0, or a row or
    // column past the sheet limits is refused.
    if (letters == 0 || col > kSheetColumnLimit || !number || ref[letters] == '+' || ref[letters] == '-' ||
        *number < 1 || *number > kSheetRowLimit)
        return false;
    row = *number - 1;
    column = col - 1;
    return true;
}

// Read-only state shared by every Sheet; the references point at lists that live in
// read_xlsx_package for the whole loop over sheets.
struct SheetContext {
    const QStringList& shared;
    const std::vector<bool>& date_styles;
    bool date1904;
};

class Sheet : public XmlPartHandler {
public:
    Sheet(const SheetContext& ctx, SpreadsheetSheet& sheet) : ctx_(ctx), sheet_(sheet) {}

    // The first sheet with this set becomes the active sheet when the workbook gives no activeTab.
    bool selected = false;  // the sheet's view says it is the tab shown

    void start_element(std::string_view name, const XmlAttributes& a) override {
        // Inside a cell only v, f, is and the inline-string elements matter; row and c starts are
        // not looked at there.
        if (in_cell_) return start_in_cell(name);
        if (name == "sheetView") {
            const std::string_view s = a.value("tabSelected");
            if (s == "1" || s == "true") selected = true;
        } else if (name == "row") {
            start_row(a.value("r"));
        } else if (name == "c") {
            start_cell(a);
        }
    }
    void end_element(std::string_view name) override {
        // End tags outside a cell are ignored, </row> included, so row_ stays where it is until
        // the next <row> or named cell.
        if (!in_cell_) return;
        if (in_inline_) {
            if (name == "is") in_inline_ = false;
            else inline_.end(name);
        } else if (name == "v" || name == "f") {
            field_ = Field::none;
        } else if (name == "c") {
            in_cell_ = false;
            finish_cell();
        }
    }
    void characters(std::string_view text) override {
        if (!in_cell_) return;
        if (in_inline_) {
            if (inline_.in_text() && charge(ReadAccount::text_units, utf16_units(text))) inline_.append(text);
        } else if (field_ == Field::value) {
            // The value is kept as raw UTF-8 until the cell ends, so it is charged by bytes in
            // built_units.
            if (charge(ReadAccount::built_units, qint64(text.size()))) value_.append(text);
        } else if (field_ == Field::formula) {
            if (charge(ReadAccount::text_units, utf16_units(text))) formula_ += utf8_text(text);
        }
    }

private:
    enum class Field { none, value, formula };

    QString too_many_rows() const { return QStringLiteral("表格行数超过%1行").arg(kSpreadsheetRowLimit); }

    void start_row(std::string_view number) {
        // A row without r follows the previous one, and the first such row is 0.
        if (number.empty()) {
            if (row_ + 1 >= kSheetRowLimit) return refuse(too_many_rows());
            ++row_;
        } else {
            const std::optional<int> n = xml_whole_number(number, 7);
            // A row number follows the same rules as in a cell name: up to 7 digits, no plus sign,
            // from 1 to kSheetRowLimit.
            if (!n || number.front() == '+' || *n < 1 || *n > kSheetRowLimit)
                return refuse(QStringLiteral("行号无法识别"));
            row_ = *n - 1;
        }
        // Resets the column so that a cell without r in the new row lands in column 0.
        column_ = -1;
    }

    void start_cell(const XmlAttributes& a) {
        const std::string_view ref = a.value("r");
        // A cell without r goes one column after the previous cell, and a cell before any <row>
        // goes into row 0.
        cell_row_ = row_ < 0 ? 0 : row_;
        cell_column_ = column_ + 1;
        // An explicit reference overrides both values and may even place the cell in a row other
        // than the one its <row> named.
        if (!ref.empty() && !parse_cell_name(ref, cell_row_, cell_column_))
            return refuse(QStringLiteral("单元格地址无法识别"));
        if (cell_column_ >= kSheetColumnLimit) return refuse(QStringLiteral("表格列数过多"));
        // The cell becomes the new cursor: after "C3", a cell without r lands at row 2, column 3
        // (D3).
        row_ = cell_row_;
        column_ = cell_column_;
        const std::string_view type = a.value("t");
        // "str" (a formula's text result) and "e" (an error) both keep their text; a missing or
        // unknown t reads as a number.
        type_ = type == "s"           ? Type::shared
                : type == "inlineStr" ? Type::inline_string
                : type == "str" || type == "e" ? Type::text
                : type == "b"         ? Type::boolean
                : type == "d"         ? Type::date
                                      : Type::number;
        // A missing or unreadable s gives style 0.
        style_ = xml_whole_number(a.value("s"), kIndexDigits).value_or(0);
        in_cell_ = true;
        // Every flag and buffer is reset per cell so nothing from the previous cell carries over.
        in_inline_ = has_value_ = has_inline_ = false;
        field_ = Field::none;
        value_.clear();
        formula_.clear();
        inline_.clear();
    }

    void start_in_cell(std::string_view name) {
        // Inside <is> every element goes to the StringItem so that rPh and t are tracked.
        if (in_inline_) return inline_.start(name);
        if (name == "v") {
            field_ = Field::value;
            has_value_ = true;
            // A second <v> replaces the first one's text, and a second <f> replaces the formula in
            // the same way.
            value_.clear();
        } else if (name == "f") {
            field_ = Field::formula;
            formula_.clear();
        } else if (name == "is") {
            in_inline_ = has_inline_ = true;
            inline_.clear();
        }
    }

    // The value the cell's type and stored text stand for; a text it keeps is paid for here,
    // shared and inline strings are paid for already.
    bool take_value(QVariant& value) {
        // An inlineStr cell reads only its <is> and ignores any <v>; without <is> it keeps no
        // value.
        if (type_ == Type::inline_string) {
            if (!has_inline_) return true;
            if (!charge(ReadAccount::texts)) return false;
            value = inline_.text;
            return true;
        }
        if (!has_value_) return true;
        const std::string_view v = value_;
        switch (type_) {
        case Type::shared: {
            const std::optional<double> index = xml_number(v);
            // The index must be a whole number in range: with 5 strings, "3" gives strings[3],
            // while "2.5" or "7" leaves the cell without a value.
            if (index && *index >= 0 && *index < double(ctx_.shared.size()) && *index == int(*index))
                value = ctx_.shared[int(*index)];
            return true;
        }
        case Type::boolean: {
            const QString b = utf8_text(v).trimmed();
            // "1" or "true" in any case is true; anything else, "0" or "yes" included, is false.
            value = b == u"1" || b.compare(u"true", Qt::CaseInsensitive) == 0;
            return true;
        }
        case Type::date: {
            const QDateTime date_time = xml_date_time(v);
            // An unreadable date falls through to the end and is kept as its text.
            if (!date_time.isValid()) break;
            value = date_time;
            return true;
        }
        case Type::number: {
            const std::optional<double> number = xml_number(v);
            // An unreadable number is also kept as its raw text.
            if (!number) break;
            // A number whose style shows a date is converted as a serial in the workbook's date
            // system; a style index past the cellXfs list reads as a plain number.
            if (style_ >= 0 && size_t(style_) < ctx_.date_styles.size() && ctx_.date_styles[size_t(style_)])
                value = date_cell_value(*number, ctx_.date1904);
            else
                value = *number;
            return true;
        }
        case Type::text:
        case Type::inline_string:
            break;
        }
        if (!charge(ReadAccount::texts) || !charge(ReadAccount::text_units, utf16_units(v))) return false;
        value = utf8_text(v);
        return true;
    }

    void finish_cell() {
        QVariant value;
        if (!take_value(value)) return;
        // A cell with no value or an empty text is stored only when it has a formula.
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty() && formula_.isEmpty()) return;
        if (!value.isValid() && formula_.isEmpty()) return;
        // The row limit applies to the span from the lowest stored row: with the first row at 100,
        // row 100+L-1 fits a limit of L, and row 100+L refuses.
        if (first_row_ < 0 || cell_row_ < first_row_) first_row_ = cell_row_;
        if (cell_row_ - first_row_ + 1 > kSpreadsheetRowLimit) return refuse(too_many_rows());
        // Each stored cell costs one cell, and a formula costs one text more.
        if (!charge(ReadAccount::cells) || (!formula_.isEmpty() && !charge(ReadAccount::texts))) return;
        sheet_.store({cell_row_, cell_column_},
                     SpreadsheetCell{std::move(value), formula_.isEmpty() ? QString() : QStringLiteral("=") + formula_});
    }

    const SheetContext& ctx_;
    SpreadsheetSheet& sheet_;
    int row_ = -1, column_ = -1, first_row_ = -1;
    // The cell being read.
    enum class Type { shared, inline_string, text, boolean, date, number };
    bool in_cell_ = false, in_inline_ = false, has_value_ = false, has_inline_ = false;
    int cell_row_ = 0, cell_column_ = 0, style_ = 0;
    Type type_ = Type::number;
    Field field_ = Field::none;
    std::string value_;
    QString formula_;
    StringItem inline_;
};

}  // namespace

bool read_xlsx_package(const ZipPackage& zip, SpreadsheetBook& book, QString& error) {
    // The book is cleared first; a failure later on can leave it partly filled.
    book = SpreadsheetBook{};
    // The empty part name reaches the package's own relationships at "_rels/.rels".
    Relationships package_rels{QString()};
    if (!read_relationships(zip, QString(), package_rels, error)) return false;
    const QString workbook_part =
        package_rels.office_document.isEmpty() ? QStringLiteral("xl/workbook.xml") : package_rels.office_document;
    if (!zip.contains(workbook_part)) {
        error = QStringLiteral("文件中没有工作簿");
        return false;
    }
    // The workbook's relationships resolve against the workbook's own folder, so sheet targets
    // come out as full part names.
    Relationships rels(workbook_part);
    if (!read_relationships(zip, workbook_part, rels, error)) return false;
    Workbook workbook(rels);
    if (!parse_xml_part(zip, workbook_part, workbook, QStringLiteral("工作簿内容已损坏"), error)) return false;
    if (workbook.entries.empty()) {
        error = QStringLiteral("工作簿中没有工作表");
        return false;
    }
    book.date1904 = workbook.date1904;

    // A part the workbook names but the package lacks reads as empty; one that is there but
    // damaged or cut refuses the file, which would otherwise show cells silently empty or
    // mistyped.
    SharedStrings shared;
    DateStyles styles;
    // Without a shared strings part every "s" cell is left without a value; without styles every
    // number stays a plain number.
    if (!rels.shared_strings.isEmpty() &&
        !parse_xml_part(zip, rels.shared_strings, shared, QStringLiteral("共享字符串已损坏"), error))
        return false;
    if (!rels.styles.isEmpty() && !parse_xml_part(zip, rels.styles, styles, QStringLiteral("样式内容已损坏"), error))
        return false;
    const SheetContext ctx{shared.strings, styles.styles, book.date1904};

    int selected_tab = -1;
    for (const SheetEntry& entry : workbook.entries) {
        SpreadsheetSheet sheet;
        sheet.name = entry.name;
        // A chart sheet or a missing part reads as a sheet without cells.
        if (!entry.part.isEmpty()) {
            Sheet cells(ctx, sheet);
            if (!parse_xml_part(zip, entry.part, cells, QStringLiteral("工作表内容已损坏"), error)) return false;
            // The index is the sheet's place in book.sheets, taken before it is pushed.
            if (cells.selected && selected_tab < 0) selected_tab = int(book.sheets.size());
        }
        book.sheets.push_back(std::move(sheet));
    }
    // activeTab wins, then the first tab-selected sheet, then 0; an activeTab past the last sheet
    // becomes 0, so with 3 sheets activeTab 5 shows the first.
    const int active = workbook.active_tab >= 0 ? workbook.active_tab : std::max(selected_tab, 0);
    book.active_sheet = active < int(book.sheets.size()) ? active : 0;
    return true;
}

}  // namespace korvelin
