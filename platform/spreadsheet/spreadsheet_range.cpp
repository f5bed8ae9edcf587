// Ranges of the spreadsheet model and their font, fill and border objects.

#include <QVariantList>

#include "platform/spreadsheet/spreadsheet_model.h"

namespace korvelin::spreadsheet_model {

namespace {

// Reasons returned through error for members the model refuses: kNoClipboard for Copy, Cut and
// Paste, kNoPrinting for PrintOut and PrintPreview, kNoLayout for AutoFit, kNoFilter for
// AutoFilter and AutoFill, and kNoCharacters for Characters.
const QString kNoClipboard = QStringLiteral("表格模型不使用剪贴板");
const QString kNoPrinting = QStringLiteral("表格模型不能打印、预览或设置页面");
const QString kNoLayout = QStringLiteral("表格模型不计算显示尺寸，不能自动调整行高列宽");
const QString kNoFilter = QStringLiteral("表格模型没有筛选和自动填充");
const QString kNoCharacters = QStringLiteral("表格模型不能设置单元格中部分文字的格式");
// Formatting is kept per cell; a whole sheet's worth would only exhaust memory.
constexpr long long kFormatCellLimit = 1000000;
// Cap on the cells one Value, Value2 or Formula put may touch; write() checks it before changing
// anything, so a range of 1001 by 1000 cells (1,001,000) fails and no cell is written.
constexpr long long kValueCellLimit = 1000000;

// Stores the reason and returns false, so a failing branch can end in a single `return fail(error,
// ...)`.
bool fail(QString& error, const QString& reason) {
    error = reason;
    return false;
}

// The first factor is widened to long long before multiplying, so a large rect's cell count is not
// computed in int.
long long cell_count(const CellRect& r) { return (long long)r.row_count() * r.column_count(); }

// A property put passes any index arguments first and the new value last, so taking the last
// element serves both Value = x and Item(r, c) = x; on an empty list QList::value gives a
// default-constructed QVariant.
QVariant put_value(const QVariantList& args) { return args.value(args.size() - 1); }

// Values a format property reads when the cell has none of its own.
QVariant format_default(const QString& key) {
    // Keys arrive lower-case, either as a bare cell-format name or as prefix.member such as
    // font.bold or border7.weight; the order of tests matters, since the exact interior.color test
    // must come before the generic .color suffix, which would give 0 instead of 16777215.
    if (key == u"horizontalalignment") return 1.0;  // general
    if (key == u"verticalalignment") return -4107.0;  // bottom
    if (key == u"wraptext" || key == u"font.bold" || key == u"font.italic" ||
        key == u"font.strikethrough" || key == u"font.superscript" || key == u"font.subscript")
        return false;
    if (key == u"locked") return true;
    if (key == u"numberformatlocal") return QStringLiteral("G/通用格式");
    if (key == u"numberformat") return QStringLiteral("General");
    if (key == u"font.name") return QStringLiteral("宋体");
    if (key == u"font.size") return 11.0;
    if (key == u"font.color" || key == u"interior.pattern") return 0.0;
    if (key == u"font.underline" || key == u"interior.colorindex" || key.endsWith(u".linestyle"))
        return -4142.0;  // none
    if (key == u"interior.color") return 16777215.0;
    if (key.endsWith(u".weight")) return 2.0;
    if (key.endsWith(u".color")) return 0.0;
    if (key == u"orientation") return -4128.0;
    // Any other key reads as an invalid QVariant.
    return {};
}

class RangeObject;

// Font, Interior, Borders and one Border: properties kept as cell formats under a prefix.
class FormatObject : public AutomationObject {
public:
    // Holds the sheet by shared pointer and the rect by value, so it keeps reading and writing
    // those cells after the Range that made it is gone; prefix_ is font, interior, borders or
    // borderN, and properties_ lists the member names it answers.
    FormatObject(SheetPtr sheet, CellRect rect, QString prefix, QStringList properties)
        : sheet_(std::move(sheet)), rect_(rect), prefix_(std::move(prefix)), properties_(std::move(properties)) {}

    bool invoke(MemberAccess a, const QString& m, const QVariantList& args, QVariant& result,
                QString& error) override {
        // Borders.Item(i), also reachable as a get, returns a FormatObject for one edge with
        // prefix borderI; only indices 5 to 12 pass, so Item(7) works on keys such as
        // border7.linestyle.
        if (prefix_ == u"borders" && m == u"item" && a != MemberAccess::put) {
            const int index = int(automation::to_number(argument(args, 0)));
            if (index < 5 || index > 12) return fail(error, QStringLiteral("边框序号%1无效").arg(index));
            result = automation::from_object(std::make_shared<FormatObject>(
                sheet_, rect_, QStringLiteral("border%1").arg(index),
                QStringList{u"linestyle"_qs, u"weight"_qs, u"color"_qs, u"colorindex"_qs}));
            return true;
        }
        // Returning false with no error marks the member as unknown to this object, rather than
        // refusing it with a reason.
        if (!properties_.contains(m)) return false;
        const QString key = prefix_ + u'.' + m;
        if (a == MemberAccess::get) {
            // Reads come from the rect's top-left cell only, so Font.Bold on a multi-cell range
            // reports the first cell; a cell without the key falls back to format_default.
            const auto it = sheet_->sheet.formats.find({rect_.first_row, rect_.first_column});
            result = it != sheet_->sheet.formats.end() && it->second.contains(key) ? it->second.value(key)
                                                                                   : format_default(key);
            return true;
        }
        if (a != MemberAccess::put) return false;
        // Formats are stored per cell, so the size cap is checked before any cell changes.
        if (cell_count(rect_) > kFormatCellLimit) return fail(error, QStringLiteral("区域过大，不能逐格设置格式"));
        const QVariant value = put_value(args);
        // Writing a property of "Borders" itself sets it on the four edges.
        QStringList keys{key};
        // A put on Borders itself writes the keys border7 to border10, the same keys that
        // Borders.Item(7) to Item(10) read, so Borders.Item(8).LineStyle sees a value set through
        // Borders.LineStyle.
        if (prefix_ == u"borders") {
            keys.clear();
            for (int edge = 7; edge <= 10; ++edge) keys << QStringLiteral("border%1.%2").arg(edge).arg(m);
        }
        // Every cell of the rect gets its own format map entry; operator[] creates the entry when
        // the cell has none.
        for (int r = rect_.first_row; r <= rect_.last_row; ++r)
            for (int c = rect_.first_column; c <= rect_.last_column; ++c)
                for (const QString& k : keys) sheet_->sheet.formats[{r, c}].insert(k, value);
        return true;
    }

private:
    SheetPtr sheet_;
    CellRect rect_;
    QString prefix_;
    QStringList properties_;
};

// Answers FormatConditions as an empty collection: Count reads 0 and Delete succeeds without
// effect; every other member is unknown.
class ConditionsObject : public AutomationObject {
public:
    bool invoke(MemberAccess a, const QString& m, const QVariantList&, QVariant& result, QString&) override {
        // The model holds no conditional formats, so there is never one to delete.
        if (a == MemberAccess::get && m == u"count") {
            result = 0.0;
            return true;
        }
        return a == MemberAccess::call && m == u"delete";
    }
};

// Formats stored under their bare member name, with no prefix, in a cell's format map; RangeObject
// reads them with format(), writes them with set_format() and refuses them when they are called as
// methods.
const QStringList kCellFormats{u"horizontalalignment"_qs, u"verticalalignment"_qs, u"wraptext"_qs,
                               u"numberformat"_qs, u"numberformatlocal"_qs, u"locked"_qs,
                               u"orientation"_qs};

// A rectangle on one sheet of one workbook, answering the Range members. It holds the application,
// book and sheet by shared pointer and its rect by value; part_ decides whether Count, Rows and
// Columns indexing, Hidden, Delete and Insert treat it as cells, rows or columns.
class RangeObject : public AutomationObject {
public:
    RangeObject(AppPtr app, BookPtr book, SheetPtr sheet, CellRect rect, RangePart part)
        : app_(std::move(app)), book_(std::move(book)), sheet_(std::move(sheet)), rect_(rect), part_(part) {}

    bool invoke(MemberAccess a, const QString& m, const QVariantList& args, QVariant& result,
                QString& error) override {
        // A Range object can outlive its worksheet, so every call first checks that the sheet is
        // still in its book; a negative index_of fails the call.
        if (book_->index_of(sheet_.get()) < 0) return fail(error, QStringLiteral("区域所在的工作表已被删除"));
        if (m == u"characters") return fail(error, kNoCharacters);
        SpreadsheetSheet& s = sheet_->sheet;
        const bool get = a == MemberAccess::get, put = a == MemberAccess::put, call = a == MemberAccess::call;
        if (get) {
            // Row and Column are 1-based while CellRect is 0-based: a rect starting at row 0,
            // column 2 reports Row 1 and Column 3.
            if (m == u"row") return number(result, rect_.first_row + 1);
            if (m == u"column") return number(result, rect_.first_column + 1);
            // Count follows part_: for a range of 3 rows by 4 columns, the rows form counts 3, the
            // columns form counts 4 and a plain range counts 12.
            if (m == u"count")
                return number(result, part_ == RangePart::rows      ? double(rect_.row_count())
                                      : part_ == RangePart::columns ? double(rect_.column_count())
                                                                    : double(cell_count(rect_)));
            if (m == u"address") {
                result = address();
                return true;
            }
            if (m == u"worksheet" || m == u"parent") {
                result = automation::from_object(make_worksheet(app_, book_, sheet_));
                return true;
            }
            // EntireRow spans every column of the range's rows and is tagged as rows, so
            // whole_rows() holds for it and Delete removes those rows from the sheet.
            if (m == u"entirerow")
                return object(result, {rect_.first_row, 0, rect_.last_row, kSheetColumnLimit - 1}, RangePart::rows);
            if (m == u"entirecolumn")
                return object(result, {0, rect_.first_column, kSheetRowLimit - 1, rect_.last_column}, RangePart::columns);
            if (m == u"currentregion") return object(result, current_region(), RangePart::cells);
            if (m == u"mergecells") {
                // True when any merged area overlaps this range, not only when the range itself is
                // a merged area.
                result = merged_with().has_value();
                return true;
            }
            if (m == u"font")
                return format_object(result, u"font"_qs, {u"name"_qs, u"size"_qs, u"color"_qs, u"bold"_qs, u"italic"_qs,
                                                          u"underline"_qs, u"strikethrough"_qs,
                                                          u"superscript"_qs, u"subscript"_qs, u"colorindex"_qs});
            if (m == u"interior")
                return format_object(result, u"interior"_qs, {u"colorindex"_qs, u"color"_qs, u"pattern"_qs});
            if (m == u"borders") return format_object(result, u"borders"_qs, {u"linestyle"_qs, u"weight"_qs, u"color"_qs, u"colorindex"_qs});
            if (m == u"formatconditions") {
                result = automation::from_object(std::make_shared<ConditionsObject>());
                return true;
            }
            // AllowEdit is false only on a protected sheet whose top-left cell is locked; Locked
            // defaults to true, so an unformatted cell on a protected sheet reads false.
            if (m == u"allowedit") {
                const QVariant locked = format(u"locked"_qs);
                result = !(s.protected_sheet && automation::to_bool(locked));
                return true;
            }
            if (m == u"hidden") {
                // Hidden reads only the first row, or first column for a column range; a plain
                // cell range reads from hidden_rows. count() is checked first so that operator[]
                // never adds an entry while reading.
                auto& map = part_ == RangePart::columns ? s.hidden_columns : s.hidden_rows;
                const int first = part_ == RangePart::columns ? rect_.first_column : rect_.first_row;
                result = map.count(first) > 0 && map[first];
                return true;
            }
            if (kCellFormats.contains(m)) {
                result = format(m);
                return true;
            }
            if (m == u"value" || m == u"value2") {
                result = value();
                return true;
            }
            if (m == u"text") {
                result = automation::to_text(s.value(rect_.first_row, rect_.first_column));
                return true;
            }
            if (m == u"formula") {
                const SpreadsheetCell* cell = s.cell(rect_.first_row, rect_.first_column);
                // Formula returns the stored formula text or, when the cell has none, its value as
                // text; a missing cell gives the text of an invalid QVariant.
                result = cell && !cell->formula.isEmpty() ? cell->formula
                                                          : automation::to_text(cell ? cell->value : QVariant());
                return true;
            }
        }
        // Cells, Item, Range, Rows and Columns answer both as property gets and as method calls,
        // so Cells(2, 3) works either way.
        if ((get || call) && (m == u"cells" || m == u"item" || m == u"range" || m == u"rows" || m == u"columns"))
            return sub_range(m, args, result, error);
        if (put) {
            // A put of Value, Value2 or Formula writes the last argument into every cell of the
            // range.
            if (m == u"value" || m == u"value2" || m == u"formula") return write(m == u"formula", put_value(args), error);
            if (m == u"item") {
                QVariant cell;
                // For Item(r, c) = v, every argument but the last selects a cell through
                // sub_range, and the value is then put on that cell's Value, so it passes the same
                // checks as any other write.
                QVariantList index = args.mid(0, args.size() - 1);
                if (!sub_range(u"item"_qs, index, cell, error)) return false;
                return automation::to_object(cell)->invoke(MemberAccess::put, u"value"_qs, {put_value(args)}, result, error);
            }
            if (m == u"hidden") return set_hidden(automation::to_bool(put_value(args)), error);
            if (kCellFormats.contains(m)) return set_format(m, put_value(args), error);
        }
        if (!call) return false;
        // A property invoked as a method, as some callers do: refused, not guessed at.
        if (kCellFormats.contains(m))
            return fail(error, QStringLiteral("“%1”是属性，不能作为方法调用").arg(m));
        // Select and Activate store the rect as the sheet's selection, make the sheet its book's
        // active sheet and make the book the application's active workbook.
        if (m == u"select" || m == u"activate") {
            sheet_->selection = rect_;
            book_->active = book_->index_of(sheet_.get());
            app_->activate(book_);
            result = true;
            return true;
        }
        if (m == u"delete") return remove(argument(args, 0), result, error);
        if (m == u"insert") return insert(argument(args, 0), result, error);
        if (m == u"clearcontents" || m == u"clear") {
            // erase returns the next iterator, so the loop advances either by erasing or by
            // std::next. ClearContents removes only cells, while Clear also removes their formats.
            for (auto it = s.cells.begin(); it != s.cells.end();)
                it = inside(it->first) ? s.cells.erase(it) : std::next(it);
            if (m == u"clear")
                for (auto it = s.formats.begin(); it != s.formats.end();)
                    it = inside(it->first) ? s.formats.erase(it) : std::next(it);
            book_->saved = false;
            return true;
        }
        if (m == u"merge") {
            // Merge records the rect in the sheet's merged list and leaves the cell values in
            // place.
            s.merged.push_back(rect_);
            book_->saved = false;
            return true;
        }
        if (m == u"unmerge") {
            // Unmerge drops every merged area that overlaps the range, including one that reaches
            // beyond it.
            std::erase_if(s.merged, [this](const CellRect& r) { return overlaps(r); });
            return true;
        }
        if (m == u"autofit") return fail(error, kNoLayout);
        if (m == u"copy" || m == u"cut" || m == u"pastespecial" || m == u"paste") return fail(error, kNoClipboard);
        if (m == u"autofilter" || m == u"autofill") return fail(error, kNoFilter);
        if (m == u"printout" || m == u"printpreview") return fail(error, kNoPrinting);
        // Any other called member is unknown: false, with no error.
        return false;
    }

private:
    // These helpers return true so that each branch in invoke can end in a single return.
    static bool number(QVariant& result, double v) {
        result = v;
        return true;
    }

    bool object(QVariant& result, const CellRect& rect, RangePart part) {
        result = automation::from_object(make_range(app_, book_, sheet_, rect, part));
        return true;
    }

    bool format_object(QVariant& result, const QString& prefix, QStringList properties) {
        result = automation::from_object(std::make_shared<FormatObject>(sheet_, rect_, prefix, std::move(properties)));
        return true;
    }

    // Positions are (row, column) pairs, compared against the rect's row and column bounds.
    bool inside(const SpreadsheetSheet::Position& p) const {
        return p.first >= rect_.first_row && p.first <= rect_.last_row && p.second >= rect_.first_column &&
               p.second <= rect_.last_column;
    }

    // Two rects overlap unless one lies wholly above, below, left or right of the other; a single
    // shared cell is enough.
    bool overlaps(const CellRect& r) const {
        return !(r.last_row < rect_.first_row || r.first_row > rect_.last_row ||
                 r.last_column < rect_.first_column || r.first_column > rect_.last_column);
    }

    std::optional<CellRect> merged_with() const {
        for (const CellRect& r : sheet_->sheet.merged)
            if (overlaps(r)) return r;
        return std::nullopt;
    }

    // Absolute A1 text: a single cell gives $<column>$<row>, and a larger rect gives both corners
    // joined by a colon. The 0-based row prints one higher, and range_argument parses this same
    // text back into a rect.
    QString address() const {
        auto cell = [](int row, int column) {
            return u'$' + column_name(column) + u'$' + QString::number(row + 1);
        };
        QString text = cell(rect_.first_row, rect_.first_column);
        if (rect_.row_count() > 1 || rect_.column_count() > 1) text += u':' + cell(rect_.last_row, rect_.last_column);
        return text;
    }

    // Returns the top-left cell's own value for an unprefixed key, otherwise the default; this is
    // the same lookup FormatObject does for prefixed keys.
    QVariant format(const QString& key) const {
        const auto it = sheet_->sheet.formats.find({rect_.first_row, rect_.first_column});
        if (it != sheet_->sheet.formats.end() && it->second.contains(key)) return it->second.value(key);
        return format_default(key);
    }

    bool set_format(const QString& key, const QVariant& value, QString& error) {
        // Checked first so that a format put over a huge rect fails before it adds one map entry
        // per cell; a successful put marks the book unsaved.
        if (cell_count(rect_) > kFormatCellLimit) return fail(error, QStringLiteral("区域过大，不能逐格设置格式"));
        for (int r = rect_.first_row; r <= rect_.last_row; ++r)
            for (int c = rect_.first_column; c <= rect_.last_column; ++c)
                sheet_->sheet.formats[{r, c}].insert(key, value);
        book_->saved = false;
        return true;
    }

    // Only ranges made as rows or columns (EntireRow, EntireColumn, Rows, Columns) can be hidden;
    // a cell range is refused even when it spans a whole row.
    bool set_hidden(bool hidden, QString& error) {
        SpreadsheetSheet& s = sheet_->sheet;
        if (part_ == RangePart::rows)
            for (int r = rect_.first_row; r <= rect_.last_row; ++r) s.hidden_rows[r] = hidden;
        else if (part_ == RangePart::columns)
            for (int c = rect_.first_column; c <= rect_.last_column; ++c) s.hidden_columns[c] = hidden;
        else
            return fail(error, QStringLiteral("只能隐藏整行或整列"));
        book_->saved = false;
        return true;
    }

    QVariant value() const {
        const SpreadsheetSheet& s = sheet_->sheet;
        // A single cell reads as its bare value; any larger range reads as a list of row lists.
        if (cell_count(rect_) == 1) return s.value(rect_.first_row, rect_.first_column);
        // Several cells read as rows of values.
        const CellRect used = s.used_rect();
        QVariantList rows;
        // Rows and columns past the used area are cut off, but at least one is kept. On a sheet
        // used up to C3, A1:Z1000000 reads as 3 rows of 3 values; a rect starting beyond the used
        // area still reads its first row and column.
        const int last_row = std::min(rect_.last_row, std::max(used.last_row, rect_.first_row));
        const int last_column = std::min(rect_.last_column, std::max(used.last_column, rect_.first_column));
        for (int r = rect_.first_row; r <= last_row; ++r) {
            QVariantList row;
            for (int c = rect_.first_column; c <= last_column; ++c) row << s.value(r, c);
            rows << QVariant(row);
        }
        return rows;
    }

    bool write(bool formula, const QVariant& value, QString& error) {
        if (cell_count(rect_) > kValueCellLimit) return fail(error, QStringLiteral("区域过大，不能逐格写入"));
        // On a protected sheet the write is refused when the top-left cell's Locked is true.
        if (sheet_->sheet.protected_sheet && automation::to_bool(format(u"locked"_qs)))
            return fail(error, QStringLiteral("工作表受保护，不能修改"));
        QVariant v = value;
        // Object references and omitted arguments cannot be stored in a cell.
        if (v.userType() == qMetaTypeId<ObjectRef>() || automation::is_missing(v))
            return fail(error, QStringLiteral("不能写入这种值"));
        // Integer and float values are stored as double, so a cell written with 5 reads back as
        // 5.0.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Float)
            v = v.toDouble();
        for (int r = rect_.first_row; r <= rect_.last_row; ++r)
            for (int c = rect_.first_column; c <= rect_.last_column; ++c) {
                // A Formula put, or any string starting with '=', is stored with set_formula;
                // anything else is stored with set_value. Every cell receives the same text
                // unchanged.
                if (formula || (v.typeId() == QMetaType::QString && v.toString().startsWith(u'=')))
                    sheet_->sheet.set_formula(r, c, v.toString());
                else
                    sheet_->sheet.set_value(r, c, v);
            }
        book_->saved = false;
        return true;
    }

    // Cells(r, c), Item(r, c), Range("B2") relative to this range, Rows(i), Columns(i).
    bool sub_range(const QString& m, const QVariantList& args, QVariant& result, QString& error) {
        // With no arguments, Rows and Columns return this same rect tagged as rows or columns, and
        // Cells or Item return it tagged as cells.
        if (args.isEmpty()) {
            const RangePart part = m == u"rows" ? RangePart::rows : m == u"columns" ? RangePart::columns : RangePart::cells;
            return object(result, rect_, part);
        }
        CellRect rect;
        if (m == u"range") {
            CellRect first, second;
            if (!range_argument(argument(args, 0), first))
                return fail(error, QStringLiteral("区域引用无效: %1").arg(automation::to_text(argument(args, 0))));
            second = first;
            if (given(args, 1) && !range_argument(argument(args, 1), second))
                return fail(error, QStringLiteral("区域引用无效: %1").arg(automation::to_text(argument(args, 1))));
            // Range("B2") or Range("A1", "C3") inside a range is relative to that range: the union
            // of both references is shifted by the range's first row and column, so a reference
            // parsed as row 0, column 0 lands on the range's own top-left cell.
            rect = {std::min(first.first_row, second.first_row) + rect_.first_row,
                    std::min(first.first_column, second.first_column) + rect_.first_column,
                    std::max(first.last_row, second.last_row) + rect_.first_row,
                    std::max(first.last_column, second.last_column) + rect_.first_column};
        } else {
            const int i = int(automation::to_number(argument(args, 0)));
            // Rows(i), or Item(i) alone on a row range, picks the i-th row (1-based) across the
            // range's columns: Rows(2) of a range starting at row 4 is row 5.
            if (m == u"rows" || (m != u"columns" && !given(args, 1) && part_ == RangePart::rows)) {
                rect = {rect_.first_row + i - 1, rect_.first_column, rect_.first_row + i - 1, rect_.last_column};
                return valid(rect, error) && object(result, rect, RangePart::rows);
            }
            // Columns(i), or a single index on a column range, picks the i-th column of the range
            // in the same way.
            if (m == u"columns" || (!given(args, 1) && part_ == RangePart::columns)) {
                rect = {rect_.first_row, rect_.first_column + i - 1, rect_.last_row, rect_.first_column + i - 1};
                return valid(rect, error) && object(result, rect, RangePart::columns);
            }
            int row = i, column = 1;
            if (given(args, 1)) {
                const QVariant c = argument(args, 1);
                // The column may be given as letters, converted by column_index and made 1-based,
                // or as a number.
                column = c.typeId() == QMetaType::QString ? column_index(c.toString()) + 1 : int(automation::to_number(c));
            } else {
                // Item(n) alone counts across the range's rows.
                const int width = std::max(1, rect_.column_count());
                // Item(n) alone counts left to right and then down: in a 3-column range, Item(5)
                // gives row (5-1)/3+1 = 2 and column (5-1)%3+1 = 2.
                row = (i - 1) / width + 1;
                column = (i - 1) % width + 1;
            }
            rect = {rect_.first_row + row - 1, rect_.first_column + column - 1, rect_.first_row + row - 1,
                    rect_.first_column + column - 1};
        }
        // Indexes beyond the range are allowed as long as they stay on the sheet, so Cells(10, 1)
        // of a 2x2 range is a cell below it; an index that lands before row or column 0 fails in
        // valid().
        return valid(rect, error) && object(result, rect, RangePart::cells);
    }

    // Rejects rects that start before the sheet, end past its limits or are empty.
    static bool valid(const CellRect& r, QString& error) {
        if (r.first_row < 0 || r.first_column < 0 || r.last_row >= kSheetRowLimit || r.last_column >= kSheetColumnLimit ||
            r.empty())
            return fail(error, QStringLiteral("单元格位置超出工作表范围"));
        return true;
    }

    // CurrentRegion grows the rect one row or column at a time while an occupied cell lies next to
    // it, diagonals included, and stops after a full pass adds nothing; on a sheet with no used
    // area the rect comes back unchanged.
    CellRect current_region() const {
        const SpreadsheetSheet& s = sheet_->sheet;
        CellRect r = rect_;
        const CellRect used = s.used_rect();
        if (used.empty()) return rect_;
        // The starting rect is first cut to the used area, though never below its own first row or
        // column, so an EntireColumn does not begin as the full row limit.
        r.last_row = std::min(r.last_row, std::max(used.last_row, r.first_row));
        r.last_column = std::min(r.last_column, std::max(used.last_column, r.first_column));
        auto any = [&](int r1, int c1, int r2, int c2) {
            // Walks the cells in row order from row r1, clamped at 0, through r2, testing each
            // column against c1..c2; a c1 of -1 at the left edge simply matches from column 0.
            for (auto it = s.cells.lower_bound({std::max(r1, 0), 0}); it != s.cells.end() && it->first.first <= r2; ++it)
                if (it->first.second >= c1 && it->first.second <= c2) return true;
            return false;
        };
        for (bool grew = true; grew;) {
            grew = false;
            if (r.first_row > 0 && any(r.first_row - 1, r.first_column - 1, r.first_row - 1, r.last_column + 1)) {
                --r.first_row;
                grew = true;
            }
            // Growth down and right stops at the used area's last row and column, since no cell
            // lies beyond them.
            if (r.last_row < used.last_row && any(r.last_row + 1, r.first_column - 1, r.last_row + 1, r.last_column + 1)) {
                ++r.last_row;
                grew = true;
            }
            if (r.first_column > 0 && any(r.first_row - 1, r.first_column - 1, r.last_row + 1, r.first_column - 1)) {
                --r.first_column;
                grew = true;
            }
            if (r.last_column < used.last_column && any(r.first_row - 1, r.last_column + 1, r.last_row + 1, r.last_column + 1)) {
                ++r.last_column;
                grew = true;
            }
        }
        return r;
    }

    // True when the rect spans every column, as EntireRow does; Delete and Insert then act on
    // whole sheet rows, and whole_columns likewise on whole columns.
    bool whole_rows() const { return rect_.first_column == 0 && rect_.last_column == kSheetColumnLimit - 1; }
    bool whole_columns() const { return rect_.first_row == 0 && rect_.last_row == kSheetRowLimit - 1; }

    // Moves the cells right of (below) the range over it, within the range's rows (columns).
    void shift_cells(bool left, int by) {
        SpreadsheetSheet& s = sheet_->sheet;
        // Cells and formats are rebuilt into a fresh map because a key cannot change in place.
        // `left` chooses the coordinate that moves (columns when true), and `by` is negative for
        // Delete and positive for Insert.
        auto move = [&](auto& map) {
            std::remove_reference_t<decltype(map)> out;
            for (auto& [pos, v] : map) {
                auto p = pos;
                // Only entries in the band the range covers move: its rows when columns shift, its
                // columns when rows shift.
                const bool in_band = left ? (p.first >= rect_.first_row && p.first <= rect_.last_row)
                                          : (p.second >= rect_.first_column && p.second <= rect_.last_column);
                int& key = left ? p.second : p.first;
                const int first = left ? rect_.first_column : rect_.first_row;
                const int last = left ? rect_.last_column : rect_.last_row;
                // On delete, entries inside the deleted span are dropped and later ones move back
                // by its size: deleting C5:D5 sideways (by = -2) drops C5 and D5 and moves F5 to
                // D5.
                if (in_band && by < 0 && key >= first && key <= last) continue;
                // On insert, entries from the range's first coordinate onward move forward by
                // `by`: inserting at B3 downward by 1 moves B3 to B4.
                if (in_band && key >= (by < 0 ? last + 1 : first)) key += by;
                // Entries pushed past the sheet's last row or column are dropped.
                if (key >= (left ? kSheetColumnLimit : kSheetRowLimit)) continue;
                out.emplace(p, std::move(v));
            }
            map.swap(out);
        };
        move(s.cells);
        move(s.formats);
    }

    // Delete on whole rows or columns removes them from the sheet. Otherwise cells in the range's
    // band shift up, or left when this is a column range or Shift is -4159, by the range's height
    // or width.
    bool remove(const QVariant& shift, QVariant& result, QString& error) {
        SpreadsheetSheet& s = sheet_->sheet;
        if (s.protected_sheet) return fail(error, QStringLiteral("工作表受保护，不能删除"));
        if (whole_rows()) s.delete_rows(rect_.first_row, rect_.last_row);
        else if (whole_columns()) s.delete_columns(rect_.first_column, rect_.last_column);
        else {
            const bool left = part_ == RangePart::columns || automation::to_number(shift) == -4159;
            shift_cells(left, -(left ? rect_.column_count() : rect_.row_count()));
        }
        book_->saved = false;
        result = true;
        return true;
    }

    // Insert mirrors Delete: it shifts right for a column range or a Shift of -4161, otherwise
    // down, and opens a gap the size of the range.
    bool insert(const QVariant& shift, QVariant& result, QString& error) {
        SpreadsheetSheet& s = sheet_->sheet;
        if (s.protected_sheet) return fail(error, QStringLiteral("工作表受保护，不能插入"));
        if (whole_rows()) s.insert_rows(rect_.first_row, rect_.row_count());
        else if (whole_columns()) s.insert_columns(rect_.first_column, rect_.column_count());
        else {
            const bool right = part_ == RangePart::columns || automation::to_number(shift) == -4161;
            shift_cells(right, right ? rect_.column_count() : rect_.row_count());
        }
        book_->saved = false;
        result = true;
        return true;
    }

    // These shared pointers keep the application, book and sheet alive for as long as this Range
    // object exists.
    AppPtr app_;
    BookPtr book_;
    SheetPtr sheet_;
    CellRect rect_;
    RangePart part_;
};

}  // namespace

// A Range carries no state beyond its rect and part, so each request for a range or sub-range
// builds a new RangeObject over the shared sheet.
ObjectRef make_range(const AppPtr& app, const BookPtr& book, const SheetPtr& sheet, const CellRect& rect,
                     RangePart part) {
    return std::make_shared<RangeObject>(app, book, sheet, rect, part);
}

// A Range object argument is turned back into a rect through its Address text, so any object that
// answers Address will do; only the rect is kept, not the sheet the object came from.
bool range_argument(const QVariant& value, CellRect& rect) {
    if (ObjectRef range = automation::to_object(value)) {
        const QString address = automation::get_text(range, QStringLiteral("Address"));
        return !address.isEmpty() && parse_cell_reference(address, rect);
    }
    // Any value other than an object or a string, such as a number, is not a range reference.
    if (value.typeId() != QMetaType::QString) return false;
    return parse_cell_reference(value.toString(), rect);
}

}  // namespace korvelin::spreadsheet_model
