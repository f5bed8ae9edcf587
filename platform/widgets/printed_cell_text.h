#pragma once
// How the text of a grid cell is fitted into its cell on paper so that it prints whole. On screen
// the grid ends a text too wide for its cell in "…" (the operator can widen the column); a printed
// list is read on its own, and a product name or an amount without its end names another product
// or another sum.
//
// A text that fits prints at its own size on one line. One that does not prints smaller, down to a
// floor still readable on paper. One that does not fit on one line at the floor either is broken
// into lines (between Chinese characters, at blanks, or inside a long number when nothing else is
// left), at the largest size not below the floor whose lines fit the cell's height; when even the
// floor's lines are taller than the cell, the fit says how much height its row needs.
//
// Widths and heights are in grid pixels (1/96 inch), measured with fonts at 96 dots per inch: Qt
// lays text out on the printed page at the font's whole-pixel size at that resolution too, so a
// fitted line prints exactly as wide as measured here.
//
//   const PrintedCellText fit = fit_printed_cell_text(name, font, QSizeF(94, 28), 6);
//   // fit.point_size: the size to print at; fit.lines: the text, one entry per printed line;
//   // fit.height: what the lines need (more than 28 only when the row must grow).

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <string>

class QPaintDevice;

namespace korvelin {

struct PrintedCellText {
    double point_size = 0;  // the font size the text prints at
    QStringList lines;      // the text from start to end, one entry per line, each within the width
    double height = 0;      // from the top of the first line to the bottom of the last
};

// Fits text, drawn in font (sized in points), into room. floor_points is the smallest size the
// text may shrink to; a font already smaller keeps its size and only wraps.
PrintedCellText fit_printed_cell_text(const QString& text, const QFont& font, QSizeF room, double floor_points);

// The device texts are measured on: 96 dots per inch, so that a point is what it is on paper.
const QPaintDevice& print_measuring_device();

// A quick test, for laying out a list of many thousand rows without measuring every cell, that a
// text needs only one line at the floor and so never makes its row grow. It adds up the widths of
// the text's characters one by one, reckoning every character beyond ASCII as wide as the widest
// the font might draw: some texts it leaves in doubt are one line after all, but one it passes
// never wraps.
class OneLineAtFloor {
public:
    OneLineAtFloor(const QFont& font, double floor_points);
    // True when utf8 surely fits width on one line at the floor (or the font's size if smaller).
    bool surely_fits(const std::string& utf8, double width) const;
    // The same, measured: true exactly when the text fits on one line at the floor.
    bool fits(const QString& text, double width) const;

private:
    QFont floor_font_;
    std::array<double, 128> ascii_widths_{};  // printable ASCII characters; 0 for control ones
    double widest_other_ = 0;                 // a bound for any other character
};

}  // namespace korvelin
