#include "platform/spreadsheet/xlsx_reader.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <charconv>
#include <memory>
#include <vector>

#include "platform/spreadsheet/number_formats.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_limits.h"
#include "platform/spreadsheet/xml_part_reader.h"
#include "platform/spreadsheet/zip_package.h"

namespace korvelin {

namespace {

struct Relationship {
    QString type, target;
};

// "xl/" + "worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml" or "../x.xml", normalised to a
// part name without a leading slash.
QString resolve_target(const QString& base_folder, const QString& target) {
    QString path = target.startsWith(u'/') ? target.mid(1) : base_folder + target;
    QStringList out;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            if (!out.isEmpty()) out.removeLast();
        } else if (piece != u".") {
            out << piece;
        }
    }
    return out.join(u'/');
}

QString folder_of(const QString& part) {
    const int slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString rels_part_of(const QString& part) {
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// False with a reason when the part's relationships are there but cannot be read; none at all
// is no fault.
bool read_relationships(const ZipPackage& zip, const QString& part, XmlAllowance& allowance,
                        QHash<QString, Relationship>& rels, QString& error) {
    rels.clear();
    const std::unique_ptr<QIODevice> device = zip.open_part(rels_part_of(part));
    if (!device) return true;
    const QString base = folder_of(part);
    XmlPartReader r(device.get(), allowance);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != u"Relationship") continue;
        const auto a = r.attributes();
        if (a.value(QLatin1String("TargetMode")) == u"External") continue;
        rels.insert(a.value(QLatin1String("Id")).toString(),
                    {a.value(QLatin1String("Type")).toString(),
                     resolve_target(base, a.value(QLatin1String("Target")).toString())});
    }
    if (r.hasError()) {
        error = r.refusal(QStringLiteral("部件关系已损坏"));
        return false;
    }
    return true;
}

// Text of a string item (<si> or <is>): its <t> elements, leaving out phonetic runs.
QString read_string_item(XmlPartReader& r) {
    QString text;
    int phonetic_depth = 0;
    const QString end_name = r.name().toString();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"rPh") ++phonetic_depth;
            else if (r.name() == u"t" && phonetic_depth == 0)
                text += r.element_text(true);
        } else if (r.isEndElement()) {
            if (r.name() == u"rPh") --phonetic_depth;
            else if (r.name() == end_name) break;
        }
    }
    return text;
}

bool read_shared_strings(QIODevice* xml, XmlAllowance& allowance, QStringList& strings, QString& error) {
    strings.clear();
    XmlPartReader r(xml, allowance);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != u"si") continue;
        // Each entry costs its place in the list even when empty: no more of them than cells.
        if (strings.size() >= kSpreadsheetCellLimit) {
            error = QStringLiteral("文件过大，内存不足");
            return false;
        }
        strings << read_string_item(r);
        r.take_text(kSpreadsheetStringOverhead);
    }
    if (r.hasError()) {
        error = r.refusal(QStringLiteral("共享字符串已损坏"));
        return false;
    }
    return true;
}

// For each cell style index: whether its number format shows a date or time.
bool read_date_styles(QIODevice* xml, XmlAllowance& allowance, std::vector<bool>& styles, QString& error) {
    QHash<int, bool> custom;
    styles.clear();
    XmlPartReader r(xml, allowance);
    bool in_cell_xfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"numFmt") {
                const auto a = r.attributes();
                custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              format_code_is_date(a.value(QLatin1String("formatCode")).toString()));
            } else if (r.name() == u"cellXfs") {
                in_cell_xfs = true;
            } else if (in_cell_xfs && r.name() == u"xf") {
                const int id = r.attributes().value(QLatin1String("numFmtId")).toInt();
                styles.push_back(custom.contains(id) ? custom.value(id) : builtin_format_is_date(id));
            }
        } else if (r.isEndElement() && r.name() == u"cellXfs") {
            in_cell_xfs = false;
        }
    }
    if (r.hasError()) {
        error = r.refusal(QStringLiteral("样式内容已损坏"));
        return false;
    }
    return true;
}

bool parse_double(QStringView text, double& value) {
    const QByteArray bytes = text.toLatin1().trimmed();
    if (bytes.isEmpty()) return false;
    const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return res.ec == std::errc() && res.ptr == bytes.constData() + bytes.size();
}

// "B12" -> row 11, column 1; false for anything outside the sheet.
bool parse_cell_name(QStringView ref, int& row, int& column) {
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) ++i;
    const int col = column_index(ref.left(i).toString());
    const QStringView digits = ref.mid(i);
    bool ok = false;
    const int rw = digits.size() <= 7 ? digits.toInt(&ok) : 0;
    if (col < 0 || !ok || digits.isEmpty() || !digits.front().isDigit() || rw < 1 || rw > kSheetRowLimit)
        return false;
    row = rw - 1;
    column = col;
    return true;
}

struct SheetContext {
    const QStringList& shared;
    const std::vector<bool>& date_styles;
    bool date1904;
    qint64 cells_left;  // what the rest of the file may still hold
    XmlAllowance& allowance;
};

// `selected` tells whether the sheet's view says it is the tab shown.
bool read_sheet(QIODevice* xml, SheetContext& ctx, SpreadsheetSheet& sheet, bool& selected, QString& error) {
    XmlPartReader r(xml, ctx.allowance);
    int row = -1, column = -1, first_row = -1;
    const QString too_many_rows = QStringLiteral("表格行数超过%1行").arg(kSpreadsheetRowLimit);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == u"sheetView") {
            const auto s = r.attributes().value(QLatin1String("tabSelected"));
            if (s == u"1" || s == u"true") selected = true;
            continue;
        }
        if (r.name() == u"row") {
            const auto rv = r.attributes().value(QLatin1String("r"));
            if (rv.isEmpty()) {
                if (row + 1 >= kSheetRowLimit) {
                    error = too_many_rows;
                    return false;
                }
                ++row;
            } else {
                bool ok = false;
                const int number = rv.size() <= 7 ? rv.toInt(&ok) : 0;
                if (!ok || number < 1 || number > kSheetRowLimit) {
                    error = QStringLiteral("行号无法识别: ") + rv.toString();
                    return false;
                }
                row = number - 1;
            }
            column = -1;
            continue;
        }
        if (r.name() != u"c") continue;
        const auto a = r.attributes();
        const QStringView ref = a.value(QLatin1String("r"));
        int cell_row = row < 0 ? 0 : row, cell_column = column + 1;
        if (!ref.isEmpty() && !parse_cell_name(ref, cell_row, cell_column)) {
            error = QStringLiteral("单元格地址无法识别: ") + ref.toString();
            return false;
        }
        if (cell_column >= kSheetColumnLimit) {
            error = QStringLiteral("表格列数过多");
            return false;
        }
        row = cell_row;
        column = cell_column;
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();
        QString v, formula, inline_text;
        bool has_v = false, has_inline = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == u"v") {
                    v = r.element_value();
                    has_v = true;
                } else if (r.name() == u"f") {
                    formula = r.element_text();
                } else if (r.name() == u"is") {
                    inline_text = read_string_item(r);
                    has_inline = true;
                }
            } else if (r.isEndElement() && r.name() == u"c") {
                break;
            }
        }
        QVariant value;
        if (type == u"inlineStr") {
            if (has_inline) value = inline_text;
        } else if (has_v) {
            if (type == u"s") {
                const int index = v.toInt();
                if (index >= 0 && index < ctx.shared.size()) value = ctx.shared[index];
            } else if (type == u"str" || type == u"e") {
                value = v;
            } else if (type == u"b") {
                value = v.trimmed() == u"1" || v.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
            } else if (type == u"d") {
                QDateTime dt = QDateTime::fromString(v.left(19), Qt::ISODate);
                if (!dt.isValid()) dt = QDateTime(QDate::fromString(v.left(10), Qt::ISODate), QTime(0, 0));
                if (dt.isValid()) value = dt;
                else value = v;
            } else {
                double number = 0;
                if (!parse_double(v, number)) value = v;
                else if (style >= 0 && size_t(style) < ctx.date_styles.size() && ctx.date_styles[size_t(style)])
                    value = date_cell_value(number, ctx.date1904);
                else value = number;
            }
        }
        // A value kept as text is paid for here; shared and inline strings are paid for already.
        if (type != u"s" && type != u"inlineStr" && value.typeId() == QMetaType::QString &&
            !r.take_text(value.toString().size()))
            break;
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty() && formula.isEmpty())
            continue;
        if (!value.isValid() && formula.isEmpty()) continue;
        if (first_row < 0 || cell_row < first_row) first_row = cell_row;
        if (cell_row - first_row + 1 > kSpreadsheetRowLimit) {
            error = too_many_rows;
            return false;
        }
        if (--ctx.cells_left < 0) {
            error = QStringLiteral("文件过大，内存不足");
            return false;
        }
        sheet.cells[{cell_row, cell_column}] =
            SpreadsheetCell{value, formula.isEmpty() ? QString() : QStringLiteral("=") + formula};
    }
    if (r.hasError()) {
        error = r.refusal(QStringLiteral("工作表内容已损坏"));
        return false;
    }
    return true;
}

}  // namespace

bool read_xlsx_package(const ZipPackage& zip, SpreadsheetBook& book, QString& error) {
    book = SpreadsheetBook{};
    QString workbook_part = QStringLiteral("xl/workbook.xml");
    XmlAllowance allowance;  // for every part of the file
    QHash<QString, Relationship> rels;
    if (!read_relationships(zip, QString(), allowance, rels, error)) return false;
    for (const Relationship& rel : std::as_const(rels))
        if (rel.type.endsWith(u"/officeDocument")) workbook_part = rel.target;
    const std::unique_ptr<QIODevice> workbook_xml = zip.open_part(workbook_part);
    if (!workbook_xml) {
        error = QStringLiteral("文件中没有工作簿");
        return false;
    }
    if (!read_relationships(zip, workbook_part, allowance, rels, error)) return false;

    struct SheetEntry {
        QString name, part;
        bool selected = false;
    };
    std::vector<SheetEntry> entries;
    int active_tab = -1;
    {
        XmlPartReader r(workbook_xml.get(), allowance);
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) continue;
            const auto a = r.attributes();
            if (r.name() == u"workbookPr") {
                const auto d = a.value(QLatin1String("date1904"));
                book.date1904 = d == u"1" || d == u"true";
            } else if (r.name() == u"workbookView" && active_tab < 0 && a.hasAttribute(QLatin1String("activeTab"))) {
                active_tab = a.value(QLatin1String("activeTab")).toInt();
            } else if (r.name() == u"sheet") {
                QString id;
                for (const auto& attr : a)
                    if (attr.name() == u"id" && !attr.prefix().isEmpty()) id = attr.value().toString();
                entries.push_back({a.value(QLatin1String("name")).toString(), rels.value(id).target});
            }
        }
        if (r.hasError()) {
            error = r.refusal(QStringLiteral("工作簿内容已损坏"));
            return false;
        }
    }
    if (entries.empty()) {
        error = QStringLiteral("工作簿中没有工作表");
        return false;
    }

    QStringList shared;
    std::vector<bool> date_styles;
    for (const Relationship& rel : std::as_const(rels)) {
        const bool strings = rel.type.endsWith(u"/sharedStrings"), styles = rel.type.endsWith(u"/styles");
        // A part the workbook names but the package lacks reads as empty; one that is there but
        // damaged or cut (its zip header understating it) refuses the file, which would
        // otherwise show cells silently empty or mistyped.
        if (!strings && !styles) continue;
        const std::unique_ptr<QIODevice> xml = zip.open_part(rel.target);
        if (!xml) continue;
        if (strings ? !read_shared_strings(xml.get(), allowance, shared, error)
                    : !read_date_styles(xml.get(), allowance, date_styles, error))
            return false;
    }
    SheetContext ctx{shared, date_styles, book.date1904, kSpreadsheetCellLimit, allowance};

    for (SheetEntry& entry : entries) {
        SpreadsheetSheet sheet;
        sheet.name = entry.name;
        // A chart sheet or a missing part reads as a sheet without cells.
        const std::unique_ptr<QIODevice> xml = entry.part.isEmpty() ? nullptr : zip.open_part(entry.part);
        if (xml && !read_sheet(xml.get(), ctx, sheet, entry.selected, error)) return false;
        book.sheets.push_back(std::move(sheet));
    }
    if (active_tab < 0) {
        active_tab = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].selected) {
                active_tab = int(i);
                break;
            }
    }
    book.active_sheet = active_tab < int(book.sheets.size()) ? active_tab : 0;
    return true;
}

}  // namespace korvelin
