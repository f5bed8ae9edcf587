#pragma once
// The spreadsheet model behind "Excel.Application" (automation.h): workbooks read from and
// written to files in-process, reached through the member names of spreadsheet automation
// (Workbooks, Open, ActiveSheet, UsedRange, Range, Value, Font ...).
//
// What needs a visible spreadsheet program keeps a stored flag where that is all the member
// does (ScreenUpdating, DisplayAlerts, DisplayStatusBar, StatusBar); what cannot happen here
// fails with its reason: showing the application, printing and page setup, macros, the
// clipboard, dialogs, key strokes, fitting column widths, PDF export. Files are read as
// spreadsheet_file.h reads them; SaveAs writes .xlsx.

#include <QVariant>

#include <memory>
#include <vector>

#include "platform/spreadsheet/automation.h"
#include "platform/spreadsheet/spreadsheet_book.h"

namespace korvelin {

ObjectRef make_spreadsheet_application();

namespace spreadsheet_model {

struct SheetData {
    SpreadsheetSheet sheet;
    CellRect selection{0, 0, 0, 0};
};

struct WorkbookData {
    std::vector<std::shared_ptr<SheetData>> sheets;
    int active = 0;
    QString full_path;  // empty until saved or when opened from a template
    QString name;
    bool date1904 = false;
    bool saved = true;

    int index_of(const SheetData* sheet) const;
    std::shared_ptr<SheetData> active_sheet() const;
};

struct ApplicationData {
    std::vector<std::shared_ptr<WorkbookData>> workbooks;
    int active = -1;
    bool screen_updating = true, display_alerts = true, display_status_bar = true;
    QVariant status_bar = false;
    int books_added = 0;

    std::shared_ptr<WorkbookData> active_workbook() const;
    void activate(const std::shared_ptr<WorkbookData>& book);
    void remove(const WorkbookData* book);
};

using AppPtr = std::shared_ptr<ApplicationData>;
using BookPtr = std::shared_ptr<WorkbookData>;
using SheetPtr = std::shared_ptr<SheetData>;

// Which way a range counts and deletes: as cells, as rows or as columns.
enum class RangePart { cells, rows, columns };

ObjectRef make_worksheet(const AppPtr& app, const BookPtr& book, const SheetPtr& sheet);
ObjectRef make_range(const AppPtr& app, const BookPtr& book, const SheetPtr& sheet,
                     const CellRect& rect, RangePart part = RangePart::cells);
// A Range argument given as an address text or as a Range object, on `sheet`.
bool range_argument(const QVariant& value, CellRect& rect);

// Writes the workbook as an .xlsx file at `path`; false with a reason.
bool save_workbook_file(const WorkbookData& book, const QString& path, QString& error);

// Argument helpers: the value of argument i, invalid when it is absent or left out.
QVariant argument(const QVariantList& args, int i);
bool given(const QVariantList& args, int i);

}  // namespace spreadsheet_model

}  // namespace korvelin
