#pragma once
// GridWidget: the program's editable grid of text cells, as the windows know it.
//
// Addressing: rows and columns count from 0, and the fixed title rows at the top are rows like
// any other: with one fixed row, row 0 holds the titles and the data rows are 1 .. row_count()-1.
// The first fixed row is drawn as the grid's header, so it stays in view while the data scrolls;
// further fixed rows and the fixed columns are drawn as title cells (title background, never
// edited in place). A new grid is not editable: set_editable(true), or the form's "editable"
// property, allows in-place editing. Use the members below, not the inherited QTableView ones:
// those count view rows, which leave the header row out.
//
// Usage:
//   // in a form:  <widget class="GridWidget" name="高级表格"> ... (class registered by the
//   //             program through register_grid_widget(); it extends QTableView)
//   auto* grid = root->findChild<korvelin::GridWidget*>(QStringLiteral("高级表格"));
//   grid->set_column_count(8);
//   grid->set_fixed_rows(1);
//   grid->set_row_count(1);                          // only the title row
//   grid->set_text(0, 0, QStringLiteral("序号"));
//   grid->set_column_width(0, 50);
//   grid->set_row_height(0, 60);
//   const int r = grid->append_row();
//   grid->set_text(r, 1, name);
//   using korvelin::CellRange;
//   grid->set_font_size(CellRange{1, 0, grid->row_count(), 7}, 24);   // clipped to the grid
//   grid->set_alignment(CellRange{0, 0, grid->row_count(), 7}, Qt::AlignCenter);
//   grid->set_text_color(CellRange{r, 1, r, 7}, QColor(255, 0, 0));
//   grid->set_span(r, 0, 1, 8);                      // merge cells (r,0) .. (r,7)
//   grid->set_column_kind(10, korvelin::CellKind::DropDown);   // shared choices unless own list
//   grid->set_column_kind(2, korvelin::CellKind::EditableDropDown);   // the list, or a typed text
//   QObject::connect(grid, &korvelin::GridWidget::title_clicked, window,
//                    [](int row, int column) { /* sort by column */ });
//   QObject::connect(grid, &korvelin::GridWidget::cell_edit_committed, window,
//                    [](int row, int column, const QString& before, const QString& after) {});
//
// Font sizes are in the grid's size unit (see kPointsPerGridSizeUnit in platform/grid_style.h).
// The grid keeps every value it is given; a row or column outside the grid is ignored.

#include <QPersistentModelIndex>
#include <QPoint>
#include <QTableView>

#include <optional>
#include <vector>

#include "platform/widgets/grid_model.h"
#include "platform/widgets/grid_print_settings.h"

namespace korvelin {

class GridWidget : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int rowCount READ row_count WRITE set_row_count)
    Q_PROPERTY(int columnCount READ column_count WRITE set_column_count)
    Q_PROPERTY(int fixedRows READ fixed_rows WRITE set_fixed_rows)
    Q_PROPERTY(int fixedColumns READ fixed_columns WRITE set_fixed_columns)
    Q_PROPERTY(bool editable READ is_editable WRITE set_editable)

public:
    explicit GridWidget(QWidget* parent = nullptr);
    using QTableView::edit;  // the edit(index) slot stays callable next to the override below

    // --- size -----------------------------------------------------------------------------
    int row_count() const;
    int column_count() const;
    int fixed_rows() const;
    int fixed_columns() const;
    // Growing adds empty rows at the end; shrinking drops the last rows. The count includes the
    // fixed rows (set_row_count(1) keeps only the title row).
    void set_row_count(int rows);
    void set_column_count(int columns);
    void set_fixed_rows(int rows);
    void set_fixed_columns(int columns);
    // Appends an empty row and returns its index.
    int append_row();
    // Appends one row per entry, holding its texts (UTF-8, one per column) and the default look.
    void append_rows(std::vector<GridModel::Texts>&& texts);
    // Inserts an empty row before row (row_count() appends); false when row is out of range.
    bool insert_row(int row);
    // Deletes one row; false when it does not exist.
    bool remove_row(int row);
    bool remove_last_row();
    // Removes every row below the fixed rows; the title rows keep their texts and looks.
    void clear();

    // --- texts ----------------------------------------------------------------------------
    QString text(int row, int column) const;   // empty outside the grid
    void set_text(int row, int column, const QString& text);

    // --- looks (every setter takes a range; CellRange{r, c, r, c} is one cell) ---------------
    void set_font_name(const CellRange& range, const QString& family);
    void set_font_size(const CellRange& range, double size);
    void set_font_bold(const CellRange& range, bool bold);
    void set_text_color(const CellRange& range, const QColor& color);
    void set_background_color(const CellRange& range, const QColor& color);
    void set_alignment(const CellRange& range, Qt::Alignment alignment);
    void set_cell_kind(const CellRange& range, CellKind kind);
    // The stored look of a cell (defaults outside the grid).
    const CellStyle& cell_style(int row, int column) const;
    // The font a cell is drawn with: the grid's font with the cell's own attributes on top.
    QFont cell_font(int row, int column) const;

    // --- merging --------------------------------------------------------------------------
    // Merges row_span x column_span cells from (row, column) into one; spans of 1 x 1 undo it.
    // Cells of the title row cannot be merged.
    void set_span(int row, int column, int row_span, int column_span);
    int row_span(int row, int column) const;
    int column_span(int row, int column) const;

    // --- geometry -------------------------------------------------------------------------
    // Width 0 hides the column (its cells keep their texts).
    void set_column_width(int column, int width);
    int column_width(int column) const;
    void set_row_height(int row, int height);
    int row_height(int row) const;
    void scroll_to_leftmost();
    // Scrolls the data rows down by one page.
    void page_down();

    // --- editing --------------------------------------------------------------------------
    bool is_editable() const;
    void set_editable(bool editable);
    CellKind column_kind(int column) const;
    void set_column_kind(int column, CellKind kind);
    // A drop-down cell offers its column's own list when the column was given one (even an
    // empty one), else the grid's shared list.
    void set_column_choices(int column, const QStringList& items);
    void add_column_choice(int column, const QString& item);
    void add_shared_choice(const QString& item);
    QStringList choices(int column) const;

    // --- selection ------------------------------------------------------------------------
    // The current cell; -1 when there is none.
    int current_row() const;
    int current_column() const;
    void set_current_cell(int row, int column);
    // Selects a block of cells (title row excluded) and makes its first cell current.
    void select_range(const CellRange& range);
    // The selected block; with nothing selected, the current cell; -1 with neither.
    int selection_first_row() const;
    int selection_last_row() const;
    int selection_first_column() const;
    int selection_last_column() const;

    // --- printing (platform/grid_print.h prints the grid with these) ---------------------------
    GridPrintSettings& print_settings() { return print_settings_; }
    const GridPrintSettings& print_settings() const { return print_settings_; }

    GridModel& grid_model() { return *model_; }
    const GridModel& grid_model() const { return *model_; }

signals:
    // A title cell of a fixed row was clicked (the grid does not sort by itself).
    void title_clicked(int row, int column);
    // In-place editing of a cell began; text is the cell's text at that moment.
    void cell_edit_started(int row, int column, const QString& text);
    // An edit was committed (changed or not); the cell already holds text_after. Sent once the
    // editor has closed, so a handler may change rows or put the old text back.
    void cell_edit_committed(int row, int column, const QString& text_before,
                             const QString& text_after);
    void cell_double_clicked(int row, int column);
    // The right mouse button went down over the grid (title row included); row and column are -1
    // off the cells.
    void right_button_pressed(int row, int column, const QPoint& global_position);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct SelectedBlock {
        int first_row, first_column, last_row, last_column;
    };
    SelectedBlock selected_block() const;
    void update_header();
    void emit_pending_commit();

    GridModel* model_;
    struct PendingCommit {
        int row = -1, column = -1;
        QString before, after;
    };
    QPersistentModelIndex editing_index_;
    QString text_before_edit_;
    std::optional<PendingCommit> pending_commit_;
    GridPrintSettings print_settings_;
};

// Makes forms create "GridWidget" (platform/form_loader.h). Safe to call more than once.
void register_grid_widget();

}  // namespace korvelin
