#include "platform/printer_unit.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <utility>

#include "platform/print_failure.h"

namespace korvelin {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;
constexpr double kByteWidth = 18;  // receipt units

DefaultPrinterLookup& installed_lookup() {
    static DefaultPrinterLookup lookup;
    return lookup;
}

double unit_millimetres() {
    return (PrinterUnit::kRollWidthMillimetres - 2 * PrinterUnit::kSideMarginMillimetres) /
           PrinterUnit::kPrintableWidth;
}

// The font at its size in points, made smaller where a full-width character (or two half-width
// ones) would be wider than the two bytes (36 units) the layout gives it: faces differ, and the
// installed Hei face draws its characters a fifth wider than its size.
QFont receipt_font(const QString& family, double size, double dpi, double unit, QPrinter& printer) {
    QFont font(family);
    double pixels = std::max(1.0, size * dpi / kPointsPerInch);
    font.setPixelSize(int(pixels));
    const QFontMetricsF metrics(font, &printer);
    const double two_bytes = std::max(metrics.horizontalAdvance(QStringLiteral("中")),
                                      2 * metrics.horizontalAdvance(QStringLiteral("0")));
    const double room = 2 * kByteWidth * unit;
    if (two_bytes > room) font.setPixelSize(std::max(1, int(pixels * room / two_bytes)));
    return font;
}

}  // namespace

DefaultPrinterLookup set_default_printer_lookup(DefaultPrinterLookup lookup) {
    return std::exchange(installed_lookup(), std::move(lookup));
}

QString default_printer_name() {
    if (installed_lookup()) return installed_lookup()();
    return QPrinterInfo::defaultPrinterName();
}

bool PrinterUnit::start_job() {
    texts_.clear();
    in_job_ = false;
    if (pdf_output_.isEmpty()) {
        printer_name_ = default_printer_name();
        if (printer_name_.isEmpty()) {
            report_print_failure(QStringLiteral("没有默认打印机"));
            return false;
        }
    }
    in_job_ = true;
    return true;
}

void PrinterUnit::set_font(const QString& family, double size) {
    family_ = family;
    size_ = size;
}

void PrinterUnit::print_text(double x, double y, const QString& text) {
    if (in_job_) texts_.push_back({x, y, family_, size_, text});
}

double PrinterUnit::page_height_millimetres() const {
    double bottom = 0;
    for (const PlacedText& t : texts_) bottom = std::max(bottom, t.y + kLineHeight);
    return 2 * kEndMarginMillimetres + bottom * unit_millimetres();
}

bool PrinterUnit::end_job() {
    if (!in_job_) return false;
    in_job_ = false;
    QPrinter printer(QPrinter::HighResolution);
    if (pdf_output_.isEmpty()) {
        printer.setPrinterName(printer_name_);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_output_);
    }
    printer.setPageSize(QPageSize(QSizeF(kRollWidthMillimetres, page_height_millimetres()),
                                  QPageSize::Millimeter, QStringLiteral("80mm小票")));
    printer.setPageMargins(QMarginsF(kSideMarginMillimetres, kEndMarginMillimetres,
                                     kSideMarginMillimetres, kEndMarginMillimetres),
                           QPageLayout::Millimeter);
    printer.setFullPage(false);
    QPainter painter;
    // A printer that is not there (or gone) is a PDF printer without a file to Qt: begin fails.
    if ((pdf_output_.isEmpty() && !printer.isValid()) || !painter.begin(&printer)) {
        report_print_failure(pdf_output_.isEmpty()
                                 ? QStringLiteral("打印机“%1”无法开始打印").arg(printer_name_)
                                 : QStringLiteral("无法写入文件“%1”").arg(pdf_output_));
        texts_.clear();
        return false;
    }
    // Device pixels per receipt unit: the printable width, whatever the driver leaves of it,
    // holds the 756 units.
    const double dpi = printer.resolution();
    const double unit = printer.pageLayout().paintRectPixels(int(dpi)).width() / kPrintableWidth;
    QString family;
    double size = -1;
    for (const PlacedText& t : texts_) {
        if (t.family != family || t.size != size) {
            family = t.family;
            size = t.size;
            painter.setFont(receipt_font(family, size, dpi, unit, printer));
        }
        painter.drawText(QRectF(t.x * unit, t.y * unit, (kPrintableWidth - t.x) * unit + 1,
                                kLineHeight * unit),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, t.text);
    }
    texts_.clear();
    if (!painter.end()) {
        report_print_failure(QStringLiteral("打印作业无法完成"));
        return false;
    }
    return true;
}

}  // namespace korvelin
