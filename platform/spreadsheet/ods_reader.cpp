#include "platform/spreadsheet/ods_reader.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_limits.h"
#include "platform/spreadsheet/xml_part_parser.h"
#include "platform/spreadsheet/xml_values.h"
#include "platform/spreadsheet/zip_package.h"

namespace korvelin {

namespace {

// A count of repeats or spaces: at least one, whatever the file writes.
qint64 count_of(std::string_view text) { return std::max(1, xml_whole_number(text).value_or(1)); }

// "PT13H45M30S" as a fraction of a day.
double duration_days(std::string_view text) {
    static const QRegularExpression re(
        QStringLiteral("^-?P(?:(\\d+)D)?T?(?:(\\d+)H)?(?:(\\d+)M)?(?:([\\d.]+)S)?$"));
    const auto m = re.match(utf8_text(text.substr(0, 64)));
    if (!m.hasMatch()) return 0;
    const QByteArray seconds_text = m.captured(4).toLatin1();
    const double seconds = m.captured(1).toDouble() * 86400 + m.captured(2).toDouble() * 3600 +
                           m.captured(3).toDouble() * 60 +
                           xml_number(std::string_view(seconds_text.constData(), size_t(seconds_text.size()))).value_or(0);
    return seconds / 86400.0;
}

// What a cell's start tag says of it: its value, when the tag holds it, or that the value is the
// cell's paragraph text; its formula; how many columns it repeats across.
struct CellStart {
    QVariant value;
    bool value_is_text = false;  // the paragraphs are put together only then
    bool string_value = false;   // a text value kept from the tag, not built
    QString formula;
    qint64 across = 1;
};

// The attributes are read once, in the order the file gives them; a value type written twice
// (office: and the office programs' own namespace) counts as its first.
CellStart cell_start(const XmlAttributes& a) {
    std::string_view type, value, date, time, boolean, string, formula;
    bool has_string = false;
    CellStart cell;
    a.for_each([&](std::string_view name, std::string_view v, bool) {
        if (name == "value-type") {
            if (type.empty()) type = v;
        } else if (name == "value") {
            value = v;
        } else if (name == "date-value") {
            date = v;
        } else if (name == "time-value") {
            time = v;
        } else if (name == "boolean-value") {
            boolean = v;
        } else if (name == "string-value") {
            string = v;
            has_string = true;
        } else if (name == "formula") {
            formula = v;
        } else if (name == "number-columns-repeated") {
            cell.across = count_of(v);
        }
    });
    if (!formula.empty()) {
        const QString text = utf8_text(formula);
        const int colon = text.indexOf(u':');
        cell.formula = colon >= 0 && colon < 4 ? text.mid(colon + 1) : text;
    }
    bool ok = false;
    if (type == "float" || type == "percentage" || type == "currency") {
        const std::optional<double> number = xml_number(value);
        ok = number.has_value();
        if (ok) cell.value = *number;
    } else if (type == "date") {
        const QDateTime date_time = xml_date_time(date);
        ok = date_time.isValid();
        if (ok) cell.value = date_time;
    } else if (type == "time") {
        cell.value = duration_days(time);
        ok = true;
    } else if (type == "boolean") {
        cell.value = boolean == "true" || boolean == "1";
        ok = true;
    } else if (type == "string") {
        if (has_string) cell.value = utf8_text(string);
        cell.string_value = ok = has_string;
    } else {
        // No value type: an empty cell (a formula without a stored result is one too).
        ok = true;
    }
    cell.value_is_text = !ok;
    return cell;
}

// A cell read from a row and the columns it repeats across.
struct CellRun {
    int column, across;
    SpreadsheetCell cell;
};

class Content : public XmlPartHandler {
public:
    explicit Content(SpreadsheetBook& book) : book_(book) {}

    void start_element(std::string_view name, const XmlAttributes& a) override {
        if (skip_depth_ > 0) {
            ++skip_depth_;
        } else if (cell_depth_ > 0) {
            start_in_cell(name, a);
        } else if (in_row_) {
            // Anything in a row but its cells is passed over whole.
            if (name == "table-cell" || name == "covered-table-cell") start_cell(a);
            else skip_depth_ = 1;
        } else if (name == "table") {
            start_table(a.value("name"));
        } else if (sheet_ && name == "table-row") {
            in_row_ = true;
            column_ = 0;
            row_repeat_ = count_of(a.value("number-rows-repeated"));
            runs_.clear();
            row_width_ = 0;
        }
    }

    void end_element(std::string_view name) override {
        if (skip_depth_ > 0) {
            --skip_depth_;
        } else if (cell_depth_ > 0) {
            if (--cell_depth_ == 0) finish_cell();
        } else if (in_row_) {
            in_row_ = false;
            finish_row();
        } else if (name == "table") {
            sheet_ = nullptr;
        }
    }

    // The paragraph text of a cell: its paragraphs' texts, not the cell's own whitespace.
    void characters(std::string_view text) override {
        if (skip_depth_ == 0 && cell_depth_ >= 2 && cell_.value_is_text &&
            charge(ReadAccount::built_units, utf16_units(text)))
            append(utf8_text(text));
    }

private:
    QString too_many_rows() const { return QStringLiteral("表格行数超过%1行").arg(kSpreadsheetRowLimit); }

    void start_table(std::string_view name) {
        if (!charge(ReadAccount::sheets) || !charge(ReadAccount::names, utf16_units(name))) return;
        book_.sheets.emplace_back();
        sheet_ = &book_.sheets.back();
        sheet_->name = utf8_text(name);
        row_ = 0;
        first_row_ = -1;
    }

    void start_cell(const XmlAttributes& a) {
        cell_ = cell_start(a);
        cell_depth_ = 1;
        paragraphs_ = 0;
        text_.clear();
        if (cell_.string_value && !charge(ReadAccount::text_units, cell_.value.toString().size())) return;
        if (!cell_.formula.isEmpty()) charge(ReadAccount::text_units, cell_.formula.size());
    }

    void append(const QString& piece) {
        if (text_.isEmpty()) text_ = piece;
        else text_ += piece;
    }

    // text:s stands for spaces, text:tab and text:line-break for their characters, paragraphs are
    // joined by line breaks. The text is put together only for a cell whose value it is, and every
    // character of it is paid for, the spaces a text:s spells out included: a few bytes can ask
    // for billions.
    void start_in_cell(std::string_view name, const XmlAttributes& a) {
        if (name == "annotation") {
            skip_depth_ = 1;
            return;
        }
        ++cell_depth_;
        if (!cell_.value_is_text) return;
        if (name == "p" || name == "h") {
            if (paragraphs_++ > 0 && charge(ReadAccount::built_units)) append(QStringLiteral("\n"));
        } else if (name == "s") {
            const qint64 n = count_of(a.value("c"));
            if (charge(ReadAccount::built_units, n)) text_.resize(text_.size() + qsizetype(n), u' ');
        } else if (name == "tab") {
            if (charge(ReadAccount::built_units)) append(QStringLiteral("\t"));
        } else if (name == "line-break") {
            if (charge(ReadAccount::built_units)) append(QStringLiteral("\n"));
        }
    }

    void finish_cell() {
        if (!going()) return;
        SpreadsheetCell cell{cell_.value_is_text ? QVariant(text_) : std::move(cell_.value), std::move(cell_.formula)};
        const bool text = cell.value.typeId() == QMetaType::QString;
        const bool blank = (!cell.value.isValid() || (text && cell.value.toString().isEmpty())) && cell.formula.isEmpty();
        const qint64 across = cell_.across;
        if (!blank) {
            if (column_ + across > kSheetColumnLimit) return refuse(QStringLiteral("表格列数过多"));
            if ((text && !charge(ReadAccount::texts)) || (!cell.formula.isEmpty() && !charge(ReadAccount::texts))) return;
            runs_.push_back({int(column_), int(across), std::move(cell)});
            row_width_ += across;
        }
        column_ += across;
    }

    void finish_row() {
        // Empty cells are only counted past, however many the row repeats.
        if (runs_.empty()) {
            row_ += row_repeat_;
            return;
        }
        if (first_row_ < 0) first_row_ = row_;
        if (row_ + row_repeat_ > kSheetRowLimit || row_ + row_repeat_ - first_row_ > kSpreadsheetRowLimit)
            return refuse(too_many_rows());
        // Paid for before the repeats are spelt out: a few bytes may claim billions of cells.
        if (!charge(ReadAccount::cells, row_width_ * row_repeat_)) return;
        // Rows come in order and cells left to right: each position goes at the end of the map.
        for (qint64 k = 0; k < row_repeat_; ++k)
            for (CellRun& run : runs_)
                for (int c = 0; c < run.across; ++c) {
                    const SpreadsheetSheet::Position at{int(row_ + k), run.column + c};
                    if (k + 1 == row_repeat_ && c + 1 == run.across)
                        sheet_->cells.emplace_hint(sheet_->cells.end(), at, std::move(run.cell));
                    else
                        sheet_->cells.emplace_hint(sheet_->cells.end(), at, run.cell);
                }
        row_ += row_repeat_;
    }

    SpreadsheetBook& book_;
    SpreadsheetSheet* sheet_ = nullptr;
    int skip_depth_ = 0;  // within an element passed over whole
    // Positions are counted wide: a few repeats of two billion rows or columns are easily written.
    qint64 row_ = 0, first_row_ = -1;
    // The row being read.
    bool in_row_ = false;
    qint64 row_repeat_ = 1, column_ = 0, row_width_ = 0;  // cells the row lays out each time
    std::vector<CellRun> runs_;
    // The cell being read: how deep within it, what its tag said and its paragraph text.
    int cell_depth_ = 0, paragraphs_ = 0;
    CellStart cell_;
    QString text_;
};

class ActiveTable : public XmlPartHandler {
public:
    QString name;

    void start_element(std::string_view element, const XmlAttributes& a) override {
        in_item_ = element == "config-item" && a.value("name") == "ActiveTable" && !found_;
    }
    void end_element(std::string_view) override {
        if (in_item_) found_ = true;
        in_item_ = false;
    }
    void characters(std::string_view text) override {
        if (in_item_ && charge(ReadAccount::names, utf16_units(text))) name += utf8_text(text);
    }

private:
    bool in_item_ = false, found_ = false;
};

// A package saved with a password keeps its manifest readable and names there the parts it
// encrypted; their bytes are not XML.
class Manifest : public XmlPartHandler {
public:
    bool encrypted = false;

    void start_element(std::string_view name, const XmlAttributes&) override {
        if (name == "encryption-data") encrypted = true;
    }
    void end_element(std::string_view) override {}
};

}  // namespace

bool read_ods_package(const ZipPackage& zip, SpreadsheetBook& book, QString& error) {
    book = SpreadsheetBook{};
    // The manifest and the view settings are only looked at: one that cannot be read is passed
    // over, unless the budget ran out reading it.
    auto look_at = [&zip, &error](const QString& part, XmlPartHandler& handler) {
        QString ignored;
        if (parse_xml_part(zip, part, handler, QString(), ignored) || !zip.budget().exhausted()) return true;
        error = zip.budget().refusal();
        return false;
    };
    Manifest manifest;
    if (!look_at(QStringLiteral("META-INF/manifest.xml"), manifest)) return false;
    if (manifest.encrypted) {
        error = QStringLiteral("文件设有密码，无法读取");
        return false;
    }
    if (!zip.contains(QStringLiteral("content.xml"))) {
        error = QStringLiteral("文件中没有表格内容");
        return false;
    }
    Content content(book);
    if (!parse_xml_part(zip, QStringLiteral("content.xml"), content, QStringLiteral("表格内容已损坏"), error))
        return false;
    if (book.sheets.empty()) {
        error = QStringLiteral("文件中没有工作表");
        return false;
    }
    ActiveTable active;
    if (!look_at(QStringLiteral("settings.xml"), active)) return false;
    for (size_t i = 0; i < book.sheets.size(); ++i)
        if (book.sheets[i].name == active.name) book.active_sheet = int(i);
    return true;
}

}  // namespace korvelin
