#include "platform/widgets/printed_cell_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace korvelin {

namespace {

constexpr double kDotsPerInch = 96;
constexpr double kPixelsPerPoint = kDotsPerInch / 72;

// Qt draws a font at a whole number of pixels, so the sizes worth trying are one pixel apart.
double pixel_size(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() * kPixelsPerPoint : std::max(1, font.pixelSize());
}

QFont at_pixels(QFont font, int pixels) {
    font.setPointSizeF(pixels * 72.0 / kDotsPerInch);
    return font;
}

int floor_pixels(double floor_points) { return std::max(1, int(std::ceil(floor_points * kPixelsPerPoint - 1e-9))); }

double lines_height(const QFontMetricsF& metrics, qsizetype lines) {
    return lines <= 0 ? 0 : metrics.height() + double(lines - 1) * metrics.lineSpacing();
}

constexpr QChar kBreakHere = QChar(0x200B);  // zero width space: a line may break here

// The text with a place to break at the decimal point of every number, which Qt keeps whole: a
// wrapped amount then reads "128000000" over ".00000000" rather than broken at some digit.
QString with_number_breaks(const QString& text) {
    QString marked;
    marked.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool between_digits = i > 0 && text[i - 1].isDigit() && i + 1 < text.size() && text[i + 1].isDigit();
        if (text[i] == QLatin1Char('.') && between_digits) marked += kBreakHere;
        marked += text[i];
    }
    return marked;
}

struct WrappedText {
    QStringList lines;
    bool within_width = true;  // false when a word is wider than the line by itself
};

// The text broken into lines no wider than width: only where a line may break (at blanks, between
// Chinese characters, at a decimal point), or, with anywhere, wherever a line is full (a number
// too wide for the cell then breaks once, not at its decimal point and again among its decimals).
WrappedText wrapped_lines(const QString& text, const QFont& font, double width, bool anywhere) {
    const QString marked = with_number_breaks(text);
    QTextLayout layout(marked, font, &print_measuring_device());
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    WrappedText wrapped;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.naturalTextWidth() > width) wrapped.within_width = false;
        QString piece = marked.mid(line.textStart(), line.textLength());
        piece.remove(kBreakHere);
        // The blank a line breaks at stays at the end of the line before; it would push a centred
        // or right-aligned line off its place.
        while (piece.size() > 1 && piece.back().isSpace()) piece.chop(1);
        if (!piece.isEmpty()) wrapped.lines << piece;
    }
    layout.endLayout();
    return wrapped;
}

}  // namespace

const QPaintDevice& print_measuring_device() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dots_per_metre = qRound(kDotsPerInch / 0.0254);
        image.setDotsPerMeterX(dots_per_metre);
        image.setDotsPerMeterY(dots_per_metre);
        return image;
    }();
    return device;
}

PrintedCellText fit_printed_cell_text(const QString& text, const QFont& font, QSizeF room, double floor_points) {
    const QFontMetricsF own(font, &print_measuring_device());
    const double own_points = font.pointSizeF() > 0 ? font.pointSizeF() : pixel_size(font) / kPixelsPerPoint;
    const double width = std::max(0.0, room.width());
    const double text_width = own.horizontalAdvance(text);
    if (text_width <= width) return {own_points, {text}, own.height()};

    // Smaller on one line: widths grow nearly in proportion to the size, so the first size tried
    // is about the one that fits.
    const int largest = int(std::ceil(pixel_size(font))) - 1;
    const int smallest = std::min(floor_pixels(floor_points), largest + 1);
    const int estimate = text_width > 0 ? int(pixel_size(font) * width / text_width) + 1 : largest;
    for (int pixels = std::min(largest, estimate); pixels >= smallest; --pixels) {
        const QFont smaller = at_pixels(font, pixels);
        const QFontMetricsF metrics(smaller, &print_measuring_device());
        if (metrics.horizontalAdvance(text) <= width) return {smaller.pointSizeF(), {text}, metrics.height()};
    }

    // The text on as many lines as it takes at a size (largest + 1 standing for the own size).
    bool within_width = true;
    auto wrapped_at = [&](int pixels, bool anywhere) {
        const QFont sized = pixels > largest ? font : at_pixels(font, pixels);
        WrappedText wrapped = wrapped_lines(text, sized, width, anywhere);
        within_width = wrapped.within_width;
        const double height = lines_height(QFontMetricsF(sized, &print_measuring_device()), wrapped.lines.size());
        return PrintedCellText{pixels > largest ? own_points : sized.pointSizeF(), std::move(wrapped.lines), height};
    };

    // On more lines where a line may break, as large as the cell's height allows, the own size first.
    PrintedCellText taller;  // at the floor, when no size fits the height: the row must grow
    for (int pixels = largest + 1; pixels >= smallest; --pixels) {
        PrintedCellText fit = wrapped_at(pixels, false);
        if (!within_width) continue;
        if (fit.height <= room.height()) return fit;
        if (pixels == smallest) taller = std::move(fit);
    }
    if (!taller.lines.isEmpty()) return taller;

    // A word wider than the cell by itself (a long number) breaks wherever a line is full: within
    // the height in as few lines as can be, at the largest size that needs no more; when no size
    // fits the height, at the size that needs the least.
    PrintedCellText fewest;
    for (int pixels = largest + 1; pixels >= smallest; --pixels) {
        PrintedCellText fit = wrapped_at(pixels, true);
        const bool fits = fit.height <= room.height();
        const bool fewest_fits = fewest.height <= room.height();
        const bool better = fewest.lines.isEmpty() || (fits && !fewest_fits) ||
                            (fits && fewest_fits && fit.lines.size() < fewest.lines.size()) ||
                            (!fits && !fewest_fits && fit.height < fewest.height);
        if (better) fewest = std::move(fit);
    }
    return fewest;
}

OneLineAtFloor::OneLineAtFloor(const QFont& font, double floor_points) {
    const int pixels = std::min(floor_pixels(floor_points), int(std::ceil(pixel_size(font))));
    floor_font_ = pixel_size(font) <= pixels ? font : at_pixels(font, pixels);
    const QFontMetricsF metrics(floor_font_, &print_measuring_device());
    for (char c = ' '; c <= '~'; ++c)
        ascii_widths_[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar::fromLatin1(c));
    // Chinese characters are one em wide; twice that covers the odd wide sign of a fallback font.
    widest_other_ = std::max(2.0 * pixels, metrics.maxWidth());
}

bool OneLineAtFloor::fits(const QString& text, double width) const {
    return QFontMetricsF(floor_font_, &print_measuring_device()).horizontalAdvance(text) <= width;
}

bool OneLineAtFloor::surely_fits(const std::string& utf8, double width) const {
    // Kerning only ever narrows a text of these fonts; the margin covers rounding in the sum.
    const double room = width - 0.5;
    double bound = 0;
    for (const char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            const double w = ascii_widths_[b];
            if (w <= 0) return false;  // a tab or a line break is not one character wide
            bound += w;
        } else if ((b & 0xC0) != 0x80) {  // the first byte of a character; the bytes after it add nothing
            bound += widest_other_;
        }
        if (bound > room) return false;
    }
    return true;
}

}  // namespace korvelin
