#pragma once
// Writing a new .xlsx workbook whose first worksheet holds text cells, in the steps the exports
// drive: start a new workbook, put texts into cells of its first sheet (every cell formatted as
// text, "@"), save it under a file name, close it.
//
//   SpreadsheetWriter book;                       // a new workbook with one sheet
//   book.set_text(0, 0, QStringLiteral("序号"));   // row 0, column 0 = cell A1
//   book.set_text_at("b2", QStringLiteral("尿素")); // the same by cell name
//   if (!book.save_as(path)) show_notice(QStringLiteral("导出失败：") + book.last_error(), ...);
//   book.close();                                 // forgets the cells (also done by the destructor)
//
// save_as() writes the whole workbook into a temporary file beside the target and renames it
// into place only when every write and the closing of the workbook succeeded, so a failed export
// never leaves a half-written file under the chosen name and never damages a file that was
// there. Strings go to the shared-strings table (not inline strings), which every reader takes.
// A cell given the empty text is written as an empty cell formatted as text. A text longer than
// a spreadsheet cell can hold (32 767 characters) is refused at once and makes save_as() fail.

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace korvelin {

class SpreadsheetWriter {
public:
    // The longest text one cell can hold, in UTF-16 code units as spreadsheet programs count.
    static constexpr int kMaxCellTextLength = 32767;
    // The sheet's size limits.
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    SpreadsheetWriter();
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // Puts a text into a cell of the first sheet (0-based row and column); a later text for the
    // same cell replaces the earlier one. False, with last_error() set, for a cell outside the
    // sheet or a text that is too long; save_as() then fails too.
    bool set_text(int row, int column, const QString& text);
    // The same for a text already in UTF-8 (the grid keeps its cells so).
    bool set_text_utf8(int row, int column, std::string_view text);
    // The same by cell name: column letters and a 1-based row, any case ("a1", "O5", "AA10").
    bool set_text_at(const QString& cell_name, const QString& text);

    // The name of the sheet; without one it is the writer library's default ("Sheet1"). A name
    // the file cannot hold (empty, over 31 characters, one of []:*?/\, an apostrophe at either
    // end) makes save_as() fail.
    void set_sheet_name(const QString& name) { sheet_name_ = name; }

    // Writes the workbook to path (see above). False with last_error() on any failure.
    bool save_as(const QString& path);

    // Drops the cells; the writer starts again with an empty workbook.
    void close();

    int cell_count() const { return static_cast<int>(cells_.size()); }
    QString last_error() const { return last_error_; }

    // "a1" -> (0, 0), "AB12" -> (11, 27); false for anything else.
    static bool parse_cell_name(const QString& name, int& row, int& column);

private:
    struct Cell {
        int row, column;
        std::string text;  // UTF-8
    };
    bool fail(const QString& message);
    bool refuse_cell(int row, int column, int utf16_length);
    bool write_file(const std::string& file_name);

    std::vector<Cell> cells_;
    QString sheet_name_;
    bool refused_cell_ = false;
    QString last_error_;
};

}  // namespace korvelin
