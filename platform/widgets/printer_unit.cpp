#include "platform/widgets/printer_unit.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <utility>

#include "conventions/text_conventions.h"
#include "platform/widgets/print_failure.h"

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

// The font at its size in points, made smaller where a full-width character would be wider than
// the two bytes (36 units) the layout gives it: the installed Hei face draws its characters a
// fifth wider than its size. Half-width characters are fitted one by one (draw_on_byte_grid).
QFont receipt_font(const QString& family, double size, double dpi, double unit, QPrinter& printer) {
    QFont font(family);
    double pixels = std::max(1.0, size * dpi / kPointsPerInch);
    font.setPixelSize(int(pixels));
    const QFontMetricsF metrics(font, &printer);
    const double two_bytes = metrics.horizontalAdvance(QStringLiteral("中"));
    const double room = 2 * kByteWidth * unit;
    if (two_bytes > room) font.setPixelSize(std::max(1, int(pixels * room / two_bytes)));
    return font;
}

// Draws the text one character to a cell of 18 units per GBK byte, as the layout counts it. The
// face that stands in for the receipt font draws Latin characters proportionally and wider than
// half a Chinese one, so a run drawn as one text would leave its bytes (and the roll); a character
// wider than its cell is narrowed into it, a narrower one sits in its middle.
void draw_on_byte_grid(QPainter& painter, double x, double y, const QString& text, double unit) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    const double height = PrinterUnit::kLineHeight * unit;
    double left = x * unit;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        const double cell = kByteWidth * unit * double(gbk_length(character.toStdString()));
        const double advance = metrics.horizontalAdvance(character);
        if (advance > cell) {
            painter.save();
            painter.translate(left, y * unit);
            painter.scale(cell / advance, 1);
            painter.drawText(QRectF(0, 0, advance + 1, height), flags, character);
            painter.restore();
        } else {
            painter.drawText(QRectF(left + (cell - advance) / 2, y * unit, advance + 1, height), flags,
                             character);
        }
        left += cell;
    }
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
        draw_on_byte_grid(painter, t.x, t.y, t.text, unit);
    }
    texts_.clear();
    if (!painter.end()) {
        report_print_failure(QStringLiteral("打印作业无法完成"));
        return false;
    }
    return true;
}

}  // namespace korvelin
