#pragma once
// The contents of a GridWidget: every cell's text and look, addressed as the windows address the
// grid (rows and columns from 0, the fixed title rows included). The first fixed row is shown by
// the view's header so that it stays visible while the data scrolls; the view therefore sees one
// row fewer than the grid has (see to_view_row / to_grid_row).

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/grid_style.h"

namespace korvelin {

// A block of cells, both corners included. It may reach past the grid; only the part inside
// the grid is touched.
struct CellRange {
    int first_row = 0, first_column = 0, last_row = 0, last_column = 0;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Texts = std::vector<std::string>;  // one row's cells, UTF-8

    explicit GridModel(QObject* parent = nullptr);

    int row_count() const { return static_cast<int>(rows_.size()); }
    int column_count() const { return columns_; }
    int fixed_rows() const { return fixed_rows_; }
    int fixed_columns() const { return fixed_columns_; }
    // 1 when the first row is shown as the view's header, else 0.
    int header_rows() const { return fixed_rows_ > 0 ? 1 : 0; }
    int to_view_row(int grid_row) const { return grid_row - header_rows(); }
    int to_grid_row(int view_row) const { return view_row + header_rows(); }
    bool contains(int row, int column) const;

    // Growing adds empty rows (or columns) at the end; shrinking drops them with their contents.
    void set_row_count(int rows);
    void set_column_count(int columns);
    void set_fixed_rows(int rows);
    void set_fixed_columns(int columns);

    // row may equal row_count() (append). False when out of range.
    bool insert_row(int row);
    bool remove_row(int row);
    // Removes every row below the fixed rows.
    void clear_data_rows();

    // Empty text for a cell outside the grid.
    const std::string& text(int row, int column) const;
    // False (and nothing changed) for a cell outside the grid.
    bool set_text(int row, int column, std::string text);

    const CellStyle& style(int row, int column) const;
    // Applies change to the style of every cell of range inside the grid.
    void restyle(const CellRange& range, const std::function<void(CellStyle&)>& change);

    // The kind that decides how a cell is edited: its own, else its column's.
    CellKind effective_kind(int row, int column) const;
    CellKind column_kind(int column) const;
    void set_column_kind(int column, CellKind kind);
    // The choices a drop-down cell offers: its column's own list when the column has one, else
    // the grid's shared list.
    QStringList choices(int column) const;
    void set_column_choices(int column, const QStringList& items);
    void add_column_choice(int column, const QString& item);
    const QStringList& shared_choices() const { return shared_choices_; }
    void add_shared_choice(const QString& item);
    void clear_shared_choices() { shared_choices_.clear(); }

    bool is_editable() const { return editable_; }
    void set_editable(bool editable);
    // Whether the user may edit this cell: the grid is editable, the cell is not a title cell and
    // not read-only.
    bool is_cell_editable(int row, int column) const;

    // Bulk access for reordering: the texts of one row, and replacing the texts of consecutive
    // rows from first_row on. Looks stay with the grid positions.
    Texts row_texts(int row) const;
    void replace_row_texts(int first_row, std::vector<Texts>&& texts);
    // Appends one row per entry of texts (each cut or padded to the column count), with the
    // default look, as one insertion.
    void append_rows(std::vector<Texts>&& texts);
    // Reorders the texts of the rows from first_row on: the k-th of them receives the texts the
    // row first_row + order[k] had. Looks stay with the grid positions. False (nothing moved)
    // unless order is a permutation of 0 .. n-1 for n rows that exist.
    bool reorder_row_texts(int first_row, const std::vector<int>& order);
    // The texts of one column from first_row on, as far as the grid reaches, as one change.
    void set_column_texts(int column, int first_row, std::vector<std::string>&& texts);

    // QAbstractTableModel, counted in view rows.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Row {
        Texts cells;                               // always column_count() long
        std::vector<CellStyleTable::Id> styles;    // empty: every cell has the default look
    };
    Row empty_row() const;
    QVariant cell_role(int row, int column, int role) const;
    bool is_title_cell(int row, int column) const;
    // Tells the view that cells of grid rows first..last, columns c1..c2 changed.
    void announce_change(int first_row, int last_row, int first_column, int last_column);

    std::vector<Row> rows_;
    int columns_ = 0;
    int fixed_rows_ = 0;
    int fixed_columns_ = 0;
    bool editable_ = false;
    CellStyleTable styles_;
    std::vector<CellKind> column_kinds_;
    std::vector<std::optional<QStringList>> column_choices_;
    QStringList shared_choices_;
};

}  // namespace korvelin
