#pragma once
// Sorting a grid's data rows by one column, for the title-cell clicks of the back office's grids
// (the grid reports the click but does not sort by itself).
//
//   grid->remove_last_row();                 // a totals row must not move: take it out first
//   sort_grid_by_column(*grid, column);      // first click on a column: descending, then toggling
//   ... renumber column 0, add the totals row again
//
// The remembered column and direction are one pair for the whole program
// (state().grid_sort.sort_column / sort_direction), shared by every grid.
//
// Every row below the fixed rows is sorted; only texts move (looks stay with grid positions) and
// every data cell is written back as text. Keys compare byte-wise on their GBK bytes, except in
// a column whose every non-empty cell is a number: there they compare by value, so 9 comes
// before 10. Equal keys keep their order in both directions.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvelin {

class GridWidget;

inline constexpr int kSortDescending = 0;
inline constexpr int kSortAscending = 1;

// The (row, key text) pairs of one sort, from which the rows are taken in sorted order.
class SortKeyList {
public:
    // row: the row's index in the cell copy; key: the row's text in the sort column (UTF-8).
    void append(int row, const std::string& key);
    std::size_t size() const { return keys_.size() - next_; }
    bool empty() const { return size() == 0; }
    // True when every non-empty key is a number (and at least one is).
    bool numeric() const;

private:
    friend int take_extreme_key(SortKeyList& keys, int order);
    struct Key {
        int row;
        std::string gbk;  // the key's GBK bytes
        double value;     // the key as a number; meaningful only when is_number
        bool is_number;
        bool is_empty;
    };
    void arrange(int order);

    std::vector<Key> keys_;
    std::unordered_map<std::string, std::string> converted_;  // UTF-8 key -> its GBK bytes
    std::size_t next_ = 0;
    int arranged_order_ = -1;
};

// A copy of every data cell as text and the key list of the sort column.
struct GridCellCopy {
    std::vector<std::vector<std::string>> cells;  // data rows x columns
    SortKeyList keys;
};

// Sorts by column: a new column descending, the same column again in the other direction.
void sort_grid_by_column(GridWidget& grid, int column);
// Sorts the data rows by column in order (kSortDescending or kSortAscending). A grid without data
// rows or columns is left as it is.
void sort_grid_rows(GridWidget& grid, int column, int order);
GridCellCopy copy_grid_cells(const GridWidget& grid, int column);
// Takes the greatest (descending) or smallest (ascending) remaining key out of the list and
// returns its row; of equal keys the earliest comes first. -1 when the list is empty.
int take_extreme_key(SortKeyList& keys, int order);

}  // namespace korvelin
