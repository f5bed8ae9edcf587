/*
 * Holds a grid of text cells, rows of std::string with per-row style ids into a shared style
 * table, and serves it to Qt views as a table model. When fixed rows exist, grid row 0 is served
 * as the horizontal header through headerData and left out of rowCount. Every structural change
 * therefore converts grid rows to view rows, emits the matching begin/end insert or remove pair,
 * and emits headerDataChanged when the header row itself changes. A row's styles vector stays
 * empty until the row is restyled, which means all its cells are default. The bulk setters move
 * their texts in and emit one change for the range they touched, through announce_change.
 */
#include "platform/widgets/grid_model.h"

#include <QBrush>
#include <QPalette>

#include <algorithm>
#include <unordered_map>

namespace korvelin {

namespace {
// Returned for cells outside the grid, so text() can hand back a const reference in every case.
const std::string& empty_text() {
    static const std::string empty;
    return empty;
}
// Returned for cells outside the grid and for rows with no styles.
const CellStyle& default_style() {
    static const CellStyle style;
    return style;
}
constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

bool GridModel::contains(int row, int column) const {
    return row >= 0 && row < row_count() && column >= 0 && column < columns_;
}

// Only the cells are sized. styles stays empty, so the new row reads as all-default until it is
// restyled.
GridModel::Row GridModel::empty_row() const {
    Row row;
    row.cells.resize(static_cast<std::size_t>(columns_));
    return row;
}

// For example, with a fixed row and 0 rows, growing to 3 makes grid row 0 the header, and grid
// rows 1 and 2 enter the view as its rows 0 and 1. The clamp at 0 keeps the header row out of the
// inserted range.
void GridModel::set_row_count(int rows) {
    rows = std::max(rows, 0);
    const int old = row_count();
    if (rows == old) return;
    const int h = header_rows();
    if (rows > old) {
        const int first = std::max(to_view_row(old), 0);
        const int last = to_view_row(rows - 1);
        // When only the header row is added, last is below first: the view gains no row, and only
        // the header change below is announced.
        if (last >= first) beginInsertRows({}, first, last);
        rows_.reserve(static_cast<std::size_t>(rows));
        while (row_count() < rows) rows_.push_back(empty_row());
        if (last >= first) endInsertRows();
        // The header has just gained its row, so it is told to redraw. max(...,0) keeps the
        // section range valid when there are no columns.
        if (old == 0 && h > 0) emit headerDataChanged(Qt::Horizontal, 0, std::max(columns_ - 1, 0));
    } else {
        const int first = std::max(to_view_row(rows), 0);
        const int last = to_view_row(old - 1);
        // Removing down to 0 rows with a header drops the header row too, and the header is then
        // told it has no content.
        if (last >= first) beginRemoveRows({}, first, last);
        rows_.resize(static_cast<std::size_t>(rows));
        if (last >= first) endRemoveRows();
        if (rows == 0 && h > 0) emit headerDataChanged(Qt::Horizontal, 0, std::max(columns_ - 1, 0));
    }
}

// Begin is called before anything is resized, and columns_ is updated before end, so views see the
// old and new shapes in order. Styles are padded with kDefault only in rows that already have
// them. Kinds are padded with Text, and choice lists are left unset so new columns use the shared
// choices.
void GridModel::set_column_count(int columns) {
    columns = std::max(columns, 0);
    if (columns == columns_) return;
    const bool grow = columns > columns_;
    if (grow) beginInsertColumns({}, columns_, columns - 1);
    else beginRemoveColumns({}, columns, columns_ - 1);
    for (Row& row : rows_) {
        row.cells.resize(static_cast<std::size_t>(columns));
        if (!row.styles.empty()) row.styles.resize(static_cast<std::size_t>(columns), CellStyleTable::kDefault);
    }
    column_kinds_.resize(static_cast<std::size_t>(columns), CellKind::Text);
    column_choices_.resize(static_cast<std::size_t>(columns));
    columns_ = columns;
    if (grow) endInsertColumns();
    else endRemoveColumns();
}

void GridModel::set_fixed_rows(int rows) {
    rows = std::max(rows, 0);
    if (rows == fixed_rows_) return;
    const int had_header = header_rows();
    const int has_header = rows > 0 ? 1 : 0;
    // When the first row becomes the header (or stops being it), the view loses (or gains) its
    // first row; nothing else moves, so widths, heights and merges stay.
    if (has_header > had_header && row_count() > 0) {
        // fixed_rows_ changes between begin and end, so rowCount drops by one only inside the
        // removal the view was told about.
        beginRemoveRows({}, 0, 0);
        fixed_rows_ = rows;
        endRemoveRows();
    } else if (has_header < had_header && row_count() > 0) {
        beginInsertRows({}, 0, 0);
        fixed_rows_ = rows;
        endInsertRows();
    } else {
        fixed_rows_ = rows;
        if (rowCount() > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
    }
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

// Fixed columns change only which cells are title cells (their background and whether they can be
// edited), so every cell is repainted.
void GridModel::set_fixed_columns(int columns) {
    columns = std::max(columns, 0);
    if (columns == fixed_columns_) return;
    fixed_columns_ = columns;
    if (rowCount() > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
}

// row may equal row_count() to append. A larger row, or a negative one, returns false and changes
// nothing.
bool GridModel::insert_row(int row) {
    if (row < 0 || row > row_count()) return false;
    if (header_rows() > 0 && row == 0) {
        // The new row becomes the header and the old header the view's first row.
        const bool had_rows = row_count() > 0;
        // With no rows before, the new row is only the header and the view gains no row.
        if (had_rows) beginInsertRows({}, 0, 0);
        rows_.insert(rows_.begin(), empty_row());
        if (had_rows) endInsertRows();
        if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
        return true;
    }
    const int view_row = to_view_row(row);
    beginInsertRows({}, view_row, view_row);
    rows_.insert(rows_.begin() + row, empty_row());
    endInsertRows();
    return true;
}

// Removing the header when it was the only row leaves the view unchanged. Otherwise view row 0
// goes away because it moves up to become the header.
bool GridModel::remove_row(int row) {
    if (row < 0 || row >= row_count()) return false;
    if (header_rows() > 0 && row == 0) {
        // The view's first row becomes the header.
        const bool view_had_rows = row_count() > 1;
        if (view_had_rows) beginRemoveRows({}, 0, 0);
        rows_.erase(rows_.begin());
        if (view_had_rows) endRemoveRows();
        if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
        return true;
    }
    const int view_row = to_view_row(row);
    beginRemoveRows({}, view_row, view_row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    return true;
}

// Keeps the fixed rows that exist and drops every other row. For example, 1 fixed row out of 50
// rows leaves only the header row.
void GridModel::clear_data_rows() { set_row_count(std::min(fixed_rows_, row_count())); }

const std::string& GridModel::text(int row, int column) const {
    if (!contains(row, column)) return empty_text();
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

// Setting the text a cell already holds returns true without any signal. The result is false only
// for a cell outside the grid.
bool GridModel::set_text(int row, int column, std::string text) {
    if (!contains(row, column)) return false;
    std::string& cell = rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    if (cell == text) return true;
    cell = std::move(text);
    announce_change(row, row, column, column);
    return true;
}

const CellStyle& GridModel::style(int row, int column) const {
    if (!contains(row, column)) return default_style();
    const Row& r = rows_[static_cast<std::size_t>(row)];
    if (r.styles.empty()) return default_style();
    return styles_.style(r.styles[static_cast<std::size_t>(column)]);
}

// The range is clipped to the grid, and a range wholly outside it changes nothing. change is
// called once per distinct old look. For example, a 3×4 range that all uses the default look calls
// change once, and the other eleven cells take the last-pair shortcut.
void GridModel::restyle(const CellRange& range, const std::function<void(CellStyle&)>& change) {
    const int r1 = std::max(range.first_row, 0), r2 = std::min(range.last_row, row_count() - 1);
    const int c1 = std::max(range.first_column, 0), c2 = std::min(range.last_column, columns_ - 1);
    if (r1 > r2 || c1 > c2) return;
    // Most cells of a range share a look: each old look is changed and looked up once.
    // Neighbouring cells nearly always share it too, so the last pair is tried before the map.
    std::unordered_map<CellStyleTable::Id, CellStyleTable::Id> changed;
    CellStyleTable::Id last_old = 0, last_new = 0;
    bool have_last = false;
    for (int r = r1; r <= r2; ++r) {
        Row& row = rows_[static_cast<std::size_t>(r)];
        // A row gets its own style ids only the first time any of its cells is restyled.
        if (row.styles.empty()) row.styles.assign(static_cast<std::size_t>(columns_), CellStyleTable::kDefault);
        for (int c = c1; c <= c2; ++c) {
            CellStyleTable::Id& id = row.styles[static_cast<std::size_t>(c)];
            if (have_last && id == last_old) {
                id = last_new;
                continue;
            }
            auto it = changed.find(id);
            if (it == changed.end()) {
                CellStyle s = styles_.style(id);
                change(s);
                it = changed.emplace(id, styles_.intern(s)).first;
            }
            last_old = id;
            last_new = it->second;
            have_last = true;
            id = last_new;
        }
    }
    announce_change(r1, r2, c1, c2);
}

// A cell's own kind wins; Default defers to its column's kind.
CellKind GridModel::effective_kind(int row, int column) const {
    const CellKind own = style(row, column).kind;
    return own != CellKind::Default ? own : column_kind(column);
}

CellKind GridModel::column_kind(int column) const {
    if (column < 0 || column >= columns_) return CellKind::Text;
    return column_kinds_[static_cast<std::size_t>(column)];
}

void GridModel::set_column_kind(int column, CellKind kind) {
    if (column < 0 || column >= columns_) return;
    // Default is stored as Text, and new columns are padded with Text, so column_kind never
    // returns Default.
    column_kinds_[static_cast<std::size_t>(column)] = kind == CellKind::Default ? CellKind::Text : kind;
    // An empty role list tells the view that every role of the column may have changed.
    if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column), {});
}

// A column with its own list uses it, even when that list is empty; otherwise it uses the shared
// list.
QStringList GridModel::choices(int column) const {
    if (column >= 0 && column < columns_ && column_choices_[static_cast<std::size_t>(column)])
        return *column_choices_[static_cast<std::size_t>(column)];
    return shared_choices_;
}

void GridModel::set_column_choices(int column, const QStringList& items) {
    if (column < 0 || column >= columns_) return;
    column_choices_[static_cast<std::size_t>(column)] = items;
}

void GridModel::add_column_choice(int column, const QString& item) {
    if (column < 0 || column >= columns_) return;
    auto& list = column_choices_[static_cast<std::size_t>(column)];
    // The first item added creates the column's own list, after which the column no longer falls
    // back to the shared choices.
    if (!list) list = QStringList{};
    list->append(item);
}

void GridModel::add_shared_choice(const QString& item) { shared_choices_.append(item); }

void GridModel::set_editable(bool editable) {
    if (editable == editable_) return;
    editable_ = editable;
    if (rowCount() > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1), {});
}

// Rows before fixed_rows_ and columns before fixed_columns_ are title cells; this check does not
// test bounds.
bool GridModel::is_title_cell(int row, int column) const {
    return row < fixed_rows_ || column < fixed_columns_;
}

bool GridModel::is_cell_editable(int row, int column) const {
    return editable_ && contains(row, column) && !is_title_cell(row, column) &&
           effective_kind(row, column) != CellKind::ReadOnly;
}

GridModel::Texts GridModel::row_texts(int row) const {
    // A row outside the grid gives columns_ empty texts.
    if (row < 0 || row >= row_count()) return Texts(static_cast<std::size_t>(columns_));
    return rows_[static_cast<std::size_t>(row)].cells;
}

// Stops at the end of the grid and drops any extra texts. Each row is padded or cut to columns_,
// and styles stay where they are. For example, first_row 8 with 5 rows of texts on a 10-row grid
// replaces rows 8 and 9 and announces rows 8 to 9.
void GridModel::replace_row_texts(int first_row, std::vector<Texts>&& texts) {
    if (first_row < 0 || texts.empty()) return;
    int r = first_row;
    for (Texts& t : texts) {
        if (r >= row_count()) break;
        t.resize(static_cast<std::size_t>(columns_));
        rows_[static_cast<std::size_t>(r)].cells = std::move(t);
        ++r;
    }
    if (r > first_row) announce_change(first_row, r - 1, 0, columns_ - 1);
}

void GridModel::append_rows(std::vector<Texts>&& texts) {
    if (texts.empty()) return;
    const int old = row_count();
    const int rows = old + static_cast<int>(texts.size());
    const int first = std::max(to_view_row(old), 0);
    const int last = to_view_row(rows - 1);
    if (last >= first) beginInsertRows({}, first, last);
    rows_.reserve(static_cast<std::size_t>(rows));
    for (Texts& t : texts) {
        t.resize(static_cast<std::size_t>(columns_));
        // Appended rows have no styles, just like empty_row().
        rows_.push_back(Row{std::move(t), {}});
    }
    if (last >= first) endInsertRows();
    // When the grid was empty, the first appended row has become the header.
    if (old == 0 && header_rows() > 0) emit headerDataChanged(Qt::Horizontal, 0, std::max(columns_ - 1, 0));
}

// order[k] is the offset, within the block, of the row that ends up at position k, and order must
// be a permutation of 0 to n-1. For example, first_row 2 with order {2,0,1} puts the texts of rows
// 4, 2 and 3 at rows 2, 3 and 4. Only texts move; styles stay at their positions.
bool GridModel::reorder_row_texts(int first_row, const std::vector<int>& order) {
    const auto n = static_cast<int>(order.size());
    if (first_row < 0 || n == 0 || first_row + n > row_count()) return false;
    // Every entry is checked before anything moves, so a rejected order leaves the grid untouched.
    std::vector<bool> seen(order.size(), false);
    for (const int from : order) {
        if (from < 0 || from >= n || seen[static_cast<std::size_t>(from)]) return false;
        seen[static_cast<std::size_t>(from)] = true;
    }
    // The texts move, never copied: a sort of 100 000 rows would otherwise copy every cell.
    std::vector<Texts> moved;
    moved.reserve(order.size());
    for (const int from : order) moved.push_back(std::move(rows_[static_cast<std::size_t>(first_row + from)].cells));
    for (int k = 0; k < n; ++k) rows_[static_cast<std::size_t>(first_row + k)].cells = std::move(moved[static_cast<std::size_t>(k)]);
    announce_change(first_row, first_row + n - 1, 0, columns_ - 1);
    return true;
}

// Fills one column downward from first_row and stops at the end of the grid, dropping any extra
// texts.
void GridModel::set_column_texts(int column, int first_row, std::vector<std::string>&& texts) {
    if (column < 0 || column >= columns_ || first_row < 0) return;
    int r = first_row;
    for (std::string& t : texts) {
        if (r >= row_count()) break;
        rows_[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(column)] = std::move(t);
        ++r;
    }
    if (r > first_row) announce_change(first_row, r - 1, column, column);
}

// A range starting at the header row tells the header. The view range is clamped past the header,
// so a range that covers only the header emits no dataChanged.
void GridModel::announce_change(int first_row, int last_row, int first_column, int last_column) {
    if (first_column > last_column) return;
    if (first_row < header_rows()) emit headerDataChanged(Qt::Horizontal, first_column, last_column);
    const int v1 = std::max(to_view_row(first_row), 0), v2 = to_view_row(last_row);
    if (v2 >= v1) emit dataChanged(index(v1, first_column), index(v2, last_column));
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::max(row_count() - header_rows(), 0);
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

// A default-styled cell gives no font, so the view's own font applies. A title cell without its
// own background is drawn with the palette's Button brush. An unset alignment gives left and
// vertically centred.
QVariant GridModel::cell_role(int row, int column, int role) const {
    if (!contains(row, column)) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(text(row, column));
    case Qt::FontRole: {
        const Row& r = rows_[static_cast<std::size_t>(row)];
        if (r.styles.empty() || r.styles[static_cast<std::size_t>(column)] == CellStyleTable::kDefault) return {};
        return styles_.font(r.styles[static_cast<std::size_t>(column)]);
    }
    case Qt::ForegroundRole: {
        const QColor& c = style(row, column).text_color;
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor& c = style(row, column).background_color;
        if (c.isValid()) return QBrush(c);
        if (is_title_cell(row, column)) return QPalette().brush(QPalette::Button);
        return {};
    }
    case Qt::TextAlignmentRole: {
        const Qt::Alignment a = style(row, column).alignment;
        return QVariant::fromValue(a ? a : kDefaultAlignment);
    }
    default:
        return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return cell_role(to_grid_row(index.row()), index.column(), role);
}

// Only the horizontal header has content, and that content is grid row 0. Its background is
// returned only when it is set, so the header keeps its own look instead of the Button brush that
// cell_role gives title cells.
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || header_rows() == 0 || row_count() == 0) return {};
    if (role == Qt::BackgroundRole) {
        const QColor& c = style(0, section).background_color;
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    return cell_role(0, section, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Every cell can be selected. Only cells that pass is_cell_editable can be edited.
    if (is_cell_editable(to_grid_row(index.row()), index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // Only EditRole writes. The text is stored as UTF-8 through set_text, which emits a change
    // only when the text actually differs.
    return set_text(to_grid_row(index.row()), index.column(), value.toString().toStdString());
}

}  // namespace korvelin
