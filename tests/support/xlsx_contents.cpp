/*
 * Reads an .xlsx file back through orcus so tests can check what was written. Every non-empty cell
 * of the first sheet is recorded with its text and its number format string, and all sheet names
 * are listed. A failure to open the file, an empty workbook or an orcus exception leaves ok false
 * with the reason in `error`. The cell and text accessors look up that map by cell name.
 */
#include "support/xlsx_contents.h"

#include <QFile>

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/spreadsheet/view.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>

#include "platform/spreadsheet/spreadsheet_writer.h"

namespace korvelin::testing {

namespace ss = orcus::spreadsheet;

const XlsxCell* XlsxContents::cell(const QString& name) const {
    int row = 0, column = 0;
    // A name the writer's parser rejects and a cell absent from the map both give null.
    if (!SpreadsheetWriter::parse_cell_name(name, row, column)) return nullptr;
    const auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
}

QString XlsxContents::text(const QString& name) const {
    const XlsxCell* c = cell(name);
    // Only text cells store text, so a numeric cell also yields an empty string here.
    return c ? c->text : QString();
}

// Built-in number formats a file may refer to without defining them.
static QString builtin_format(std::size_t id) {
    switch (id) {
        case 0: return QStringLiteral("General");
        case 49: return QStringLiteral("@");
        // Any other unnamed id becomes a placeholder such as "builtin:14", which tests can compare
        // without a table of built-in formats.
        default: return QStringLiteral("builtin:%1").arg(id);
    }
}

XlsxContents read_xlsx(const QString& path) {
    XlsxContents out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = file.errorString();
        return out;
    }
    const QByteArray bytes = file.readAll();
    try {
        // The grid is sized to the xlsx limits of 1048576 rows and 16384 columns.
        ss::document doc{ss::range_size_t{1048576, 16384}};
        ss::view view{doc};
        ss::import_factory factory{doc, view};
        orcus::orcus_xlsx filter(&factory);
        filter.read_stream(std::string_view(bytes.constData(), bytes.size()));
        if (doc.get_sheet_count() == 0) {
            out.error = QStringLiteral("no sheet");
            return out;
        }
        for (std::size_t i = 0; i < doc.get_sheet_count(); ++i) {
            const std::string_view name = doc.get_sheet_name(ss::sheet_t(i));
            out.sheet_names << QString::fromUtf8(name.data(), qsizetype(name.size()));
        }
        const ss::sheet* sheet = doc.get_sheet(0);
        const ss::styles& styles = doc.get_styles();
        const ixion::abs_range_t used = sheet->get_data_range();
        // A sheet with no data is still ok: it returns with no cells, and the last row and column
        // keep their defaults.
        out.ok = true;
        if (!used.valid()) return out;
        out.last_row = used.last.row;
        out.last_column = used.last.column;
        // The scan starts at row and column 0, not at the used range's start, and skips empty
        // cells, so the map holds only cells with values.
        for (ss::row_t r = 0; r <= used.last.row; ++r) {
            for (ss::col_t c = 0; c <= used.last.column; ++c) {
                ixion::cell_access ca = doc.get_model_context().get_cell_access({0, r, c});
                if (ca.get_value_type() == ixion::cell_value_t::empty) continue;
                XlsxCell cell;
                cell.is_text = ca.get_value_type() == ixion::cell_value_t::string;
                if (cell.is_text) cell.text = QString::fromUtf8(ca.get_string_value().data(),
                                                                ca.get_string_value().size());
                const ss::cell_format_t* cf = styles.get_cell_format(sheet->get_cell_format(r, c));
                const std::size_t id = cf ? cf->number_format : 0;
                cell.format = builtin_format(id);
                // A format the file defines with the same identifier replaces the built-in name.
                // Otherwise the built-in name stays.
                for (std::size_t i = 0; i < styles.get_number_format_count(); ++i) {
                    const ss::number_format_t* nf = styles.get_number_format(i);
                    if (nf && nf->identifier == id) {
                        cell.format = QString::fromUtf8(nf->format_string.data(), nf->format_string.size());
                        break;
                    }
                }
                out.cells[{r, c}] = cell;
            }
        }
    } catch (const std::exception& e) {
        // An orcus exception can come after some cells were stored, so callers must check ok
        // before trusting the map.
        out.ok = false;
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

}  // namespace korvelin::testing
