/*
 * Wraps a QTableView over a GridModel so that callers address cells by grid row. The first fixed
 * row is drawn by the horizontal header rather than as a view row, so row-taking members convert
 * with to_view_row and to_grid_row, and they reject header-row cells wherever the view has no such
 * row. Each look setter hands the model's restyle a lambda that changes one attribute. An edit is
 * tracked across edit, commitData and closeEditor: edit records the cell and its text, commitData
 * stores the before/after pair, and cell_edit_committed is emitted once the editor has closed, or
 * when the next edit starts.
 */
#include "platform/widgets/grid_widget.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <climits>

#include "platform/widgets/form_loader.h"
#include "platform/widgets/grid_edit_delegate.h"
#include "platform/widgets/grid_header.h"
#include "platform/system/utf8_text.h"

namespace korvelin {

namespace {
// Starting height of data rows, given to the vertical header as its default section size.
constexpr int kDefaultRowHeight = 30;
}

GridWidget::GridWidget(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    // GridHeader draws grid row 0, so its clicks are reported as title clicks on row 0.
    auto* header = new GridHeader(this);
    setHorizontalHeader(header);
    header->on_click([this](int column) { emit title_clicked(0, column); });
    header->on_right_press([this](int column, const QPoint& global) {
        // A negative column means the press missed every section; it is then reported with row -1,
        // like a press off the cells.
        emit right_button_pressed(column >= 0 ? 0 : -1, column, global);
    });
    // A minimum section size of 1 lets set_column_width and set_row_height go down to 1 pixel.
    header->setMinimumSectionSize(1);
    setModel(model_);
    setItemDelegate(new GridEditDelegate(*model_, this));
    // The vertical header is not shown, but it still holds the data rows' heights.
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The view row is converted so the signal carries a grid row: with one header row, view
        // row 0 is grid row 1.
        emit cell_double_clicked(model_->to_grid_row(index.row()), index.column());
    });
    // The header stays hidden until update_header finds both a header row and rows to show.
    header->hide();
}

// --- size ---------------------------------------------------------------------------------

int GridWidget::row_count() const { return model_->row_count(); }
int GridWidget::column_count() const { return model_->column_count(); }
int GridWidget::fixed_rows() const { return model_->fixed_rows(); }
int GridWidget::fixed_columns() const { return model_->fixed_columns(); }

// Called after every change to the row count or the fixed rows, because visibility depends on
// both: for example, one fixed row but zero rows keeps the header hidden.
void GridWidget::update_header() {
    horizontalHeader()->setVisible(model_->header_rows() > 0 && model_->row_count() > 0);
}

void GridWidget::set_row_count(int rows) {
    model_->set_row_count(rows);
    update_header();
}

// Column counts do not affect header visibility, so no update_header follows.
void GridWidget::set_column_count(int columns) { model_->set_column_count(columns); }

void GridWidget::set_fixed_rows(int rows) {
    model_->set_fixed_rows(rows);
    update_header();
}

void GridWidget::set_fixed_columns(int columns) { model_->set_fixed_columns(columns); }

// Goes through insert_row so the header visibility is updated; the old count is the new row's
// index.
int GridWidget::append_row() {
    const int row = row_count();
    insert_row(row);
    return row;
}

void GridWidget::append_rows(std::vector<GridModel::Texts>&& texts) {
    model_->append_rows(std::move(texts));
    update_header();
}

bool GridWidget::insert_row(int row) {
    const bool done = model_->insert_row(row);
    update_header();
    return done;
}

bool GridWidget::remove_row(int row) {
    const bool done = model_->remove_row(row);
    update_header();
    return done;
}

bool GridWidget::remove_last_row() { return remove_row(row_count() - 1); }

void GridWidget::clear() {
    model_->clear_data_rows();
    update_header();
}

// --- texts --------------------------------------------------------------------------------

QString GridWidget::text(int row, int column) const {
    // The model keeps texts as UTF-8 std::string, so each read converts them.
    return QString::fromStdString(model_->text(row, column));
}

void GridWidget::set_text(int row, int column, const QString& text) {
    // Converted to the model's UTF-8 storage.
    model_->set_text(row, column, utf8_text(text));
}

// --- looks --------------------------------------------------------------------------------

void GridWidget::set_font_name(const CellRange& range, const QString& family) {
    model_->restyle(range, [&](CellStyle& s) { s.font_name = family; });
}

void GridWidget::set_font_size(const CellRange& range, double size) {
    // Negative sizes are stored as 0, which the style reads as the grid's own size.
    model_->restyle(range, [&](CellStyle& s) { s.font_size = std::max(size, 0.0); });
}

void GridWidget::set_font_bold(const CellRange& range, bool bold) {
    model_->restyle(range, [&](CellStyle& s) { s.bold = bold; });
}

void GridWidget::set_text_color(const CellRange& range, const QColor& color) {
    model_->restyle(range, [&](CellStyle& s) { s.text_color = color; });
}

void GridWidget::set_background_color(const CellRange& range, const QColor& color) {
    model_->restyle(range, [&](CellStyle& s) { s.background_color = color; });
}

void GridWidget::set_alignment(const CellRange& range, Qt::Alignment alignment) {
    model_->restyle(range, [&](CellStyle& s) { s.alignment = alignment; });
}

void GridWidget::set_cell_kind(const CellRange& range, CellKind kind) {
    model_->restyle(range, [&](CellStyle& s) { s.kind = kind; });
}

const CellStyle& GridWidget::cell_style(int row, int column) const { return model_->style(row, column); }

QFont GridWidget::cell_font(int row, int column) const {
    // resolve fills every attribute the style leaves unset from the widget's font, e.g. a
    // bold-only style keeps the grid's family and size.
    return font_of_style(cell_style(row, column)).resolve(font());
}

// --- merging ------------------------------------------------------------------------------

void GridWidget::set_span(int row, int column, int row_span, int column_span) {
    // Header-row cells live in the horizontal header, not the view, so they cannot span.
    if (!model_->contains(row, column) || row < model_->header_rows()) return;
    // Spans are clamped to the grid: with 10 rows, a span of 5 from row 8 becomes 2.
    row_span = std::clamp(row_span, 1, row_count() - row);
    column_span = std::clamp(column_span, 1, column_count() - column);
    const int view_row = model_->to_view_row(row);
    // With a 1 x 1 request, only an existing merge is undone; a cell that is not merged is left
    // untouched.
    if (row_span == 1 && column_span == 1) {
        if (rowSpan(view_row, column) > 1 || columnSpan(view_row, column) > 1) setSpan(view_row, column, 1, 1);
        return;
    }
    setSpan(view_row, column, row_span, column_span);
}

int GridWidget::row_span(int row, int column) const {
    // Header-row cells and cells outside the grid report a span of 1.
    if (!model_->contains(row, column) || row < model_->header_rows()) return 1;
    return rowSpan(model_->to_view_row(row), column);
}

int GridWidget::column_span(int row, int column) const {
    if (!model_->contains(row, column) || row < model_->header_rows()) return 1;
    return columnSpan(model_->to_view_row(row), column);
}

// --- geometry -----------------------------------------------------------------------------

void GridWidget::set_column_width(int column, int width) {
    if (column < 0 || column >= column_count()) return;
    // Width 0 or below hides the column instead of sizing it; column_width then reports 0.
    if (width <= 0) {
        setColumnHidden(column, true);
        return;
    }
    // Unhiding first lets a column hidden by width 0 reappear with the new width.
    setColumnHidden(column, false);
    setColumnWidth(column, width);
}

int GridWidget::column_width(int column) const {
    if (column < 0 || column >= column_count() || isColumnHidden(column)) return 0;
    return columnWidth(column);
}

void GridWidget::set_row_height(int row, int height) {
    if (row < 0 || row >= row_count()) return;
    // Heights below 1 are raised to 1.
    height = std::max(height, 1);
    if (row < model_->header_rows()) {
        // The header row's height belongs to GridHeader; updateGeometries re-lays the viewport so
        // the data rows sit below the new header height.
        static_cast<GridHeader*>(horizontalHeader())->set_height(height);
        updateGeometries();
        return;
    }
    setRowHeight(model_->to_view_row(row), height);
}

int GridWidget::row_height(int row) const {
    if (row < 0 || row >= row_count()) return 0;
    // The header row's height is read from the header's size hint.
    if (row < model_->header_rows()) return horizontalHeader()->sizeHint().height();
    return rowHeight(model_->to_view_row(row));
}

void GridWidget::scroll_to_leftmost() { horizontalScrollBar()->setValue(horizontalScrollBar()->minimum()); }

void GridWidget::page_down() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }

// --- editing ------------------------------------------------------------------------------

bool GridWidget::is_editable() const { return model_->is_editable(); }
void GridWidget::set_editable(bool editable) { model_->set_editable(editable); }
CellKind GridWidget::column_kind(int column) const { return model_->column_kind(column); }
void GridWidget::set_column_kind(int column, CellKind kind) { model_->set_column_kind(column, kind); }
void GridWidget::set_column_choices(int column, const QStringList& items) { model_->set_column_choices(column, items); }
void GridWidget::add_column_choice(int column, const QString& item) { model_->add_column_choice(column, item); }
void GridWidget::add_shared_choice(const QString& item) { model_->add_shared_choice(item); }
QStringList GridWidget::choices(int column) const { return model_->choices(column); }

bool GridWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The text is taken before the base call, which may open the editor.
    const QString before = index.isValid() ? index.data(Qt::EditRole).toString() : QString();
    // Whether this index already has the editor open, so reopening it is not reported as a new
    // start.
    const bool was_editing = editing_index_.isValid() && editing_index_ == index;
    const bool editing = QTableView::edit(index, trigger, event);
    // edit() also answers true for a cell whose editor is open already; only a new editor starts
    // an edit.
    if (editing && !was_editing && state() == QAbstractItemView::EditingState) {
        // A commit still pending from the previous editor is sent first, so handlers see it before
        // the next start.
        emit_pending_commit();
        editing_index_ = index;
        text_before_edit_ = before;
        emit cell_edit_started(model_->to_grid_row(index.row()), index.column(), before);
    }
    return editing;
}

void GridWidget::commitData(QWidget* editor) {
    // The base call writes the editor's value into the model first, so text(row, column) reads the
    // new text.
    QTableView::commitData(editor);
    // Commits without a tracked edit are not reported.
    if (!editing_index_.isValid()) return;
    const int row = model_->to_grid_row(editing_index_.row());
    const int column = editing_index_.column();
    // Stored rather than emitted, so handlers run only after the editor has closed.
    pending_commit_ = PendingCommit{row, column, text_before_edit_, text(row, column)};
}

void GridWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Moving on with Tab opens the next editor inside the base call; this edit ends first.
    editing_index_ = QPersistentModelIndex();
    // Taken and cleared before the base call, so a next editor opened inside it finds no edit in
    // progress and nothing pending; the taken commit is emitted afterwards.
    std::optional<PendingCommit> done = std::move(pending_commit_);
    pending_commit_.reset();
    QTableView::closeEditor(editor, hint);
    if (done) emit cell_edit_committed(done->row, done->column, done->before, done->after);
}

void GridWidget::emit_pending_commit() {
    if (!pending_commit_) return;
    // Moved out and reset before emitting, so a handler that starts another edit cannot send the
    // same commit twice.
    const PendingCommit done = std::move(*pending_commit_);
    pending_commit_.reset();
    emit cell_edit_committed(done.row, done.column, done.before, done.after);
}

// --- selection ----------------------------------------------------------------------------

int GridWidget::current_row() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? model_->to_grid_row(i.row()) : -1;
}

int GridWidget::current_column() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void GridWidget::set_current_cell(int row, int column) {
    if (!model_->contains(row, column) || row < model_->header_rows()) return;
    setCurrentIndex(model_->index(model_->to_view_row(row), column));
}

void GridWidget::select_range(const CellRange& range) {
    // Rows are clipped to the data rows: with one header row, a range of rows 0..5 selects 1..5.
    const int r1 = std::max(range.first_row, model_->header_rows());
    const int r2 = std::min(range.last_row, row_count() - 1);
    const int c1 = std::max(range.first_column, 0), c2 = std::min(range.last_column, column_count() - 1);
    // A range that is empty after clipping clears the selection.
    if (r1 > r2 || c1 > c2) {
        clearSelection();
        return;
    }
    const QModelIndex top_left = model_->index(model_->to_view_row(r1), c1);
    const QModelIndex bottom_right = model_->index(model_->to_view_row(r2), c2);
    // NoUpdate moves the current cell without touching the selection; ClearAndSelect then replaces
    // the selection with the block.
    selectionModel()->setCurrentIndex(top_left, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(top_left, bottom_right), QItemSelectionModel::ClearAndSelect);
}

GridWidget::SelectedBlock GridWidget::selected_block() const {
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    // Without a selection the current cell is used, which is -1, -1 when there is none.
    if (selection.isEmpty()) {
        const int r = current_row(), c = current_column();
        return {r, c, r, c};
    }
    // Sentinel bounds, narrowed by min and max to the block enclosing all ranges: rows 1..2 and
    // 5..6 give 1..6.
    SelectedBlock b{INT_MAX, INT_MAX, -1, -1};
    for (const QItemSelectionRange& range : selection) {
        b.first_row = std::min(b.first_row, model_->to_grid_row(range.top()));
        b.last_row = std::max(b.last_row, model_->to_grid_row(range.bottom()));
        b.first_column = std::min(b.first_column, range.left());
        b.last_column = std::max(b.last_column, range.right());
    }
    return b;
}

int GridWidget::selection_first_row() const { return selected_block().first_row; }
int GridWidget::selection_last_row() const { return selected_block().last_row; }
int GridWidget::selection_first_column() const { return selected_block().first_column; }
int GridWidget::selection_last_column() const { return selected_block().last_column; }

// --- mouse --------------------------------------------------------------------------------

void GridWidget::mousePressEvent(QMouseEvent* event) {
    // indexAt returns an invalid index off the cells, so row and column become -1.
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? model_->to_grid_row(index.row()) : -1;
    const int column = index.isValid() ? index.column() : -1;
    if (event->button() == Qt::RightButton)
        emit right_button_pressed(row, column, event->globalPosition().toPoint());
    // The base handler runs between the right-button signal and the left-button title check.
    QTableView::mousePressEvent(event);
    // Fixed rows below the header are title cells too.
    if (event->button() == Qt::LeftButton && row >= 0 && row < fixed_rows()) emit title_clicked(row, column);
}

void register_grid_widget() {
    // The factory the form loader calls to build a GridWidget under the given parent.
    register_widget_class(QStringLiteral("GridWidget"), [](QWidget* parent) { return new GridWidget(parent); });
}

namespace {
// Forms can name the grid as soon as the program links it.
const bool grid_widget_registered = (register_grid_widget(), true);
}  // namespace

}  // namespace korvelin
