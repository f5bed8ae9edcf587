#include "platform/spreadsheet/ods_reader.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_limits.h"
#include "platform/spreadsheet/xml_part_reader.h"
#include "platform/spreadsheet/zip_package.h"

namespace korvelin {

namespace {

// An attribute by its local name, whatever prefix the file gives its namespace.
QStringView attribute(const QXmlStreamAttributes& attributes, QStringView local_name) {
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == local_name) return a.value();
    return {};
}

bool has_attribute(const QXmlStreamAttributes& attributes, QStringView local_name) {
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == local_name) return true;
    return false;
}

// The paragraph text of a cell: text:s stands for spaces, text:tab and text:line-break for their
// characters, paragraphs are joined by line breaks. Every character, the spaces a text:s spells
// out included, counts against the file's allowance of text (a few bytes can claim billions of
// spaces); past it the reader is left with its error.
void read_cell_text(XmlPartReader& r, QString& text) {
    text.clear();
    int paragraphs = 0;
    int depth = 1;
    while (!r.atEnd() && depth > 0) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            const auto name = r.name();
            if (name == u"p" || name == u"h") {
                if (paragraphs++ > 0) text += u'\n';
            } else if (name == u"s") {
                const qint64 n = std::max(1, attribute(r.attributes(), u"c").toInt());
                if (!r.take_text(n)) return;
                text += QString(qsizetype(n), u' ');
            } else if (name == u"tab") {
                text += u'\t';
            } else if (name == u"line-break") {
                text += u'\n';
            } else if (name == u"annotation") {
                r.skip_element();
                --depth;
            }
        } else if (r.isEndElement()) {
            --depth;
        } else if (r.isCharacters() && depth >= 2) {
            if (!r.take_text(r.text().size())) return;
            text += r.text();
        }
    }
}

double parse_number(QStringView text, bool& ok) {
    const QByteArray bytes = text.toLatin1().trimmed();
    double value = 0;
    const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    ok = !bytes.isEmpty() && res.ec == std::errc() && res.ptr == bytes.constData() + bytes.size();
    return value;
}

// "PT13H45M30S" as a fraction of a day.
double duration_days(QStringView text) {
    static const QRegularExpression re(
        QStringLiteral("^-?P(?:(\\d+)D)?T?(?:(\\d+)H)?(?:(\\d+)M)?(?:([\\d.]+)S)?$"));
    const auto m = re.match(text.toString());
    if (!m.hasMatch()) return 0;
    bool ok;
    const double seconds = m.captured(1).toDouble() * 86400 + m.captured(2).toDouble() * 3600 +
                           m.captured(3).toDouble() * 60 + parse_number(m.capturedView(4), ok);
    return seconds / 86400.0;
}

QVariant cell_value(const QXmlStreamAttributes& a, const QString& text) {
    const auto type = attribute(a, u"value-type");
    bool ok = false;
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        const double v = parse_number(attribute(a, u"value"), ok);
        return ok ? QVariant(v) : QVariant(text);
    }
    if (type == u"date") {
        const QString iso = attribute(a, u"date-value").toString();
        QDateTime dt = QDateTime::fromString(iso.left(19), Qt::ISODate);
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(iso.left(10), Qt::ISODate), QTime(0, 0));
        return dt.isValid() ? QVariant(dt) : QVariant(text);
    }
    if (type == u"time") return duration_days(attribute(a, u"time-value"));
    if (type == u"boolean") {
        const auto b = attribute(a, u"boolean-value");
        return QVariant(b == u"true" || b == u"1");
    }
    if (type == u"string") {
        if (has_attribute(a, u"string-value")) return attribute(a, u"string-value").toString();
        return text;
    }
    // No value type: an empty cell (a formula without a stored result is one too).
    return {};
}

QString read_active_table(const ZipPackage& zip, XmlAllowance& allowance) {
    const std::unique_ptr<QIODevice> part = zip.open_part(QStringLiteral("settings.xml"));
    if (!part) return {};
    XmlPartReader r(part.get(), allowance);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"config-item" &&
            attribute(r.attributes(), u"name") == u"ActiveTable")
            return r.element_text();
    }
    return {};
}

// A cell read from a row and the columns it repeats across.
struct CellRun {
    int column, across;
    SpreadsheetCell cell;
};

// A package saved with a password keeps its manifest readable and names there the parts it
// encrypted; their bytes are not XML.
bool is_encrypted(const ZipPackage& zip, XmlAllowance& allowance) {
    const std::unique_ptr<QIODevice> part = zip.open_part(QStringLiteral("META-INF/manifest.xml"));
    if (!part) return false;
    XmlPartReader r(part.get(), allowance);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"encryption-data") return true;
    }
    return false;
}

}  // namespace

bool read_ods_package(const ZipPackage& zip, SpreadsheetBook& book, QString& error) {
    book = SpreadsheetBook{};
    XmlAllowance allowance;  // for every part of the file
    if (is_encrypted(zip, allowance)) {
        error = QStringLiteral("文件设有密码，无法读取");
        return false;
    }
    const std::unique_ptr<QIODevice> part = zip.open_part(QStringLiteral("content.xml"));
    if (!part) {
        error = QStringLiteral("文件中没有表格内容");
        return false;
    }
    XmlPartReader r(part.get(), allowance);
    SpreadsheetSheet* sheet = nullptr;
    // Positions are counted wide: a few repeats of two billion rows or columns are easily written.
    qint64 row = 0, column = 0, first_row = -1;
    // Cells the whole file lays out, counted as each row is read and before the row's repeats
    // are spelt out, so that a few bytes claiming too many are refused before memory goes to them.
    qint64 cells = 0;
    const QString too_large = QStringLiteral("文件过大，内存不足");
    const QString too_many_rows = QStringLiteral("表格行数超过%1行").arg(kSpreadsheetRowLimit);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == u"table") {
            sheet = nullptr;
            continue;
        }
        if (!r.isStartElement()) continue;
        const auto name = r.name();
        if (name == u"table") {
            book.sheets.emplace_back();
            sheet = &book.sheets.back();
            sheet->name = attribute(r.attributes(), u"name").toString();
            row = 0;
            first_row = -1;
        } else if (!sheet) {
            continue;
        } else if (name == u"table-row") {
            column = 0;
            const qint64 repeat = std::max(1, attribute(r.attributes(), u"number-rows-repeated").toInt());
            // Empty cells are only counted past, however many the row repeats.
            std::vector<CellRun> runs;
            qint64 row_width = 0;  // cells the row lays out each time
            int depth = 1;
            while (!r.atEnd() && depth > 0) {
                r.readNext();
                if (r.isEndElement()) {
                    --depth;
                    continue;
                }
                if (!r.isStartElement()) continue;
                if (r.name() != u"table-cell" && r.name() != u"covered-table-cell") {
                    r.skip_element();
                    continue;
                }
                const QXmlStreamAttributes a = r.attributes();
                const qint64 across = std::max(1, attribute(a, u"number-columns-repeated").toInt());
                QString text;
                read_cell_text(r, text);
                if (r.hasError()) break;
                SpreadsheetCell cell{cell_value(a, text), {}};
                const QString formula = attribute(a, u"formula").toString();
                if (!formula.isEmpty()) {
                    const int colon = formula.indexOf(u':');
                    cell.formula = colon >= 0 && colon < 4 ? formula.mid(colon + 1) : formula;
                }
                // What the cell keeps is paid for; the paragraph text a number or date does not
                // keep is given back.
                r.give_back_text(text.size());
                if (!r.take_text((cell.value.typeId() == QMetaType::QString ? cell.value.toString().size() : 0) +
                                 cell.formula.size()))
                    break;
                const bool blank = (!cell.value.isValid() ||
                                    (cell.value.typeId() == QMetaType::QString &&
                                     cell.value.toString().isEmpty())) &&
                                   cell.formula.isEmpty();
                if (!blank) {
                    if (column + across > kSheetColumnLimit) {
                        error = QStringLiteral("表格列数过多");
                        return false;
                    }
                    runs.push_back({int(column), int(across), std::move(cell)});
                    row_width += across;
                }
                column += across;
            }
            if (r.hasError()) break;
            if (runs.empty()) {
                row += repeat;
                continue;
            }
            if (first_row < 0) first_row = row;
            if (row + repeat > kSheetRowLimit || row + repeat - first_row > kSpreadsheetRowLimit) {
                error = too_many_rows;
                return false;
            }
            if (row_width * repeat > kSpreadsheetCellLimit - cells) {
                error = too_large;
                return false;
            }
            cells += row_width * repeat;
            // Rows come in order and cells left to right: each position goes at the end of the map.
            for (qint64 k = 0; k < repeat; ++k)
                for (CellRun& run : runs)
                    for (int c = 0; c < run.across; ++c) {
                        const SpreadsheetSheet::Position at{int(row + k), run.column + c};
                        if (k + 1 == repeat && c + 1 == run.across)
                            sheet->cells.emplace_hint(sheet->cells.end(), at, std::move(run.cell));
                        else
                            sheet->cells.emplace_hint(sheet->cells.end(), at, run.cell);
                    }
            row += repeat;
        }
    }
    if (r.hasError()) {
        error = r.refusal(QStringLiteral("表格内容已损坏"));
        return false;
    }
    if (book.sheets.empty()) {
        error = QStringLiteral("文件中没有工作表");
        return false;
    }
    const QString active = read_active_table(zip, allowance);
    for (size_t i = 0; i < book.sheets.size(); ++i)
        if (book.sheets[i].name == active) book.active_sheet = int(i);
    return true;
}

}  // namespace korvelin
