#pragma once
// The look and kind of one grid cell, and the table that stores each distinct look once.
// A grid of 100 000 rows styles nearly every cell, but with a handful of distinct looks; every
// cell therefore holds only a small number into this table.

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace korvelin {

// How a cell is edited. Default follows the cell's column (plain text unless the column was
// made a drop-down column). DropDown offers its list alone; EditableDropDown offers the list and
// also takes a text typed into it (an empty one leaves the cell as it was).
enum class CellKind : std::uint8_t { Default, Text, DropDown, ReadOnly, EditableDropDown };

// Every member at its default value means "as the grid draws it".
struct CellStyle {
    QString font_name;                 // empty: the grid's font family
    double font_size = 0;              // 0: the grid's size; else in grid size units (see below)
    bool bold = false;
    QColor text_color;                 // invalid: the grid's text colour
    QColor background_color;           // invalid: the grid's background
    Qt::Alignment alignment = {};      // none: left, vertically centred
    CellKind kind = CellKind::Default;

    bool operator==(const CellStyle& other) const;
};

// Font sizes are given in the grid's size unit, half a point: the sizes the windows use (18 to
// 35) then read 9 to 17.5 points and fit the designed column widths and row heights.
inline constexpr double kPointsPerGridSizeUnit = 0.5;

// The font a style asks for, holding only the attributes the style sets, so that the view fills
// in the rest from the grid's own font.
QFont font_of_style(const CellStyle& style);

class CellStyleTable {
public:
    using Id = std::uint32_t;
    static constexpr Id kDefault = 0;

    CellStyleTable();

    // The id of style, adding it when it is new.
    Id intern(const CellStyle& style);
    const CellStyle& style(Id id) const { return styles_[id]; }
    const QFont& font(Id id) const { return fonts_[id]; }
    std::size_t size() const { return styles_.size(); }

private:
    struct Hash {
        std::size_t operator()(const CellStyle& s) const;
    };
    std::vector<CellStyle> styles_;
    std::vector<QFont> fonts_;
    std::unordered_map<CellStyle, Id, Hash> ids_;
};

}  // namespace korvelin
