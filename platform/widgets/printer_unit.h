#pragma once
// The thermal receipt printer: texts at (x, y) on an 80 mm roll, printed on the default printer
// without a print dialog.
//
// Coordinates are receipt units: x from the left and y from the top of the printable area. The
// printable width (72 mm of the 80 mm roll) is 756 units, so a 40-byte line that starts at x 18,
// one byte 18 units wide, ends at 738 with the same 18 to spare on the right; a line is 45 units
// high. Each character is drawn in a cell of its GBK bytes (18 units a byte), narrowed where the
// face draws it wider, so the texts keep to the widths the layout counts. The page is as long as
// its last line: the texts are collected and printed when the job ends.
//
// Usage:
//   PrinterUnit printer;                       // printer.set_pdf_output(path) prints into a PDF
//   if (!printer.start_job()) return;          // no default printer: already reported
//   printer.set_font(QStringLiteral("黑体"), 10);
//   printer.print_text(18, 135, QStringLiteral("客户姓名：张三"));
//   printer.end_job();                         // prints; false (reported) when it could not
//
// A failure shows "打印失败：" and the reason (platform/print_failure.h).

#include <QFont>
#include <QString>

#include <functional>
#include <vector>

namespace korvelin {

class PrinterUnit {
public:
    static constexpr double kPrintableWidth = 756;  // receipt units
    static constexpr double kLineHeight = 45;
    static constexpr double kRollWidthMillimetres = 80;
    static constexpr double kSideMarginMillimetres = 4;
    static constexpr double kEndMarginMillimetres = 3;

    // Prints into this PDF file instead of on the default printer; empty text: the printer.
    void set_pdf_output(const QString& path) { pdf_output_ = path; }
    const QString& pdf_output() const { return pdf_output_; }

    // Starts a job on the default printer. False (reported) when there is none.
    bool start_job();
    // Font size in points.
    void set_font(const QString& family, double size);
    void print_text(double x, double y, const QString& text);
    // Prints the page. False (reported) when the job could not be printed; false without a
    // message when no job was started.
    bool end_job();
    // The height of the page the texts printed so far need, in millimetres.
    double page_height_millimetres() const;

private:
    struct PlacedText {
        double x, y;
        QString family;
        double size;
        QString text;
    };
    QString pdf_output_;
    QString printer_name_;
    bool in_job_ = false;
    QString family_ = QStringLiteral("黑体");
    double size_ = 10;
    std::vector<PlacedText> texts_;
};

// The name of the default printer, empty when there is none. Tests replace the lookup (nullptr
// puts the system's back); the lookup that was installed before is returned.
using DefaultPrinterLookup = std::function<QString()>;
DefaultPrinterLookup set_default_printer_lookup(DefaultPrinterLookup lookup);
QString default_printer_name();

}  // namespace korvelin
