#pragma once
// How a GridWidget prints: the page settings a window gives its grid before opening the print
// preview. They stay set on the grid until changed (a second print uses them again).

#include <QString>
#include <Qt>

namespace korvelin {

// The page-number text of the list prints: the first %d is the page, the second the page count.
inline const QString kDefaultPageNumberFormat = QStringLiteral("第 %d 页 / 共 %d 页");

struct GridPrintSettings {
    // Printed at the top of every page; nothing when empty. Font size in the grid's size unit.
    QString title;
    QString title_font = QStringLiteral("微软雅黑");
    double title_size = 35;
    bool title_bold = false;
    Qt::Alignment title_alignment = Qt::AlignHCenter;

    // Page margins in tenths of a millimetre.
    int left_margin = 40, right_margin = 40, top_margin = 40, bottom_margin = 40;

    // Columns narrower than a text of the header rows print as wide as that text needs (the
    // whole grid then shrinks to the page if it must), so no header ends in "…".
    bool widen_columns_to_headers = false;

    // Page numbers at the foot of every page, in bold.
    bool page_numbers = false;
    Qt::Alignment page_number_alignment = Qt::AlignHCenter;
    QString page_number_format = kDefaultPageNumberFormat;
};

}  // namespace korvelin
