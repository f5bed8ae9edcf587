/*
 * Stores each distinct cell look once. intern looks a style up in a hash map keyed by the whole
 * style; on a miss it appends the style and its prebuilt font to two parallel vectors, and the
 * vector index becomes the id. The constructor interns the default style first, so id 0 (kDefault)
 * is the plain look.
 */
#include "platform/widgets/grid_style.h"

#include <QHashFunctions>

namespace korvelin {

bool CellStyle::operator==(const CellStyle& other) const {
    return font_name == other.font_name && font_size == other.font_size && bold == other.bold &&
           text_color == other.text_color && background_color == other.background_color &&
           alignment == other.alignment && kind == other.kind;
}

QFont font_of_style(const CellStyle& style) {
    QFont font;  // a fresh font marks no attribute as set
    if (!style.font_name.isEmpty()) font.setFamilies({style.font_name});
    // Grid size units are scaled to points here, e.g. a size of 24 becomes a 12-point font.
    if (style.font_size > 0) font.setPointSizeF(style.font_size * kPointsPerGridSizeUnit);
    if (style.bold) font.setBold(true);
    return font;
}

CellStyleTable::CellStyleTable() { intern(CellStyle{}); }

CellStyleTable::Id CellStyleTable::intern(const CellStyle& style) {
    const auto it = ids_.find(style);
    if (it != ids_.end()) return it->second;
    const Id id = static_cast<Id>(styles_.size());
    styles_.push_back(style);
    // fonts_ grows in step with styles_, so font(id) and style(id) read the same entry.
    fonts_.push_back(font_of_style(style));
    ids_.emplace(style, id);
    return id;
}

std::size_t CellStyleTable::Hash::operator()(const CellStyle& s) const {
    std::size_t h = qHash(s.font_name);
    h = h * 31 + std::hash<double>{}(s.font_size);
    h = h * 31 + (s.bold ? 1 : 0);
    // An invalid colour contributes a fixed value to the hash instead of its rgba().
    h = h * 31 + (s.text_color.isValid() ? s.text_color.rgba() : 0x1234567u);
    h = h * 31 + (s.background_color.isValid() ? s.background_color.rgba() : 0x7654321u);
    h = h * 31 + static_cast<std::size_t>(s.alignment.toInt());
    h = h * 31 + static_cast<std::size_t>(s.kind);
    return h;
}

}  // namespace korvelin
