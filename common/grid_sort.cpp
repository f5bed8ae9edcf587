#include "common/grid_sort.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "platform/widgets/grid_widget.h"

namespace korvelin {

namespace {

// The whole text (blanks around it aside) as a number: "12", "-3.5", "1e3". "12kg" is no number.
bool read_whole_number(const std::string& text, double& value) {
    const std::string t = trim_blanks(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') ++first;
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '-' || *first == '.'))
        return false;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && std::isfinite(value);
}

// Whole numbers with more digits than a double holds exactly (an 18-digit ID-card number) can read
// as the same value; their digits still tell them apart.
int compare_long_digit_strings(const std::string& a, const std::string& b) {
    const std::string ta = trim_blanks(a), tb = trim_blanks(b);
    const auto all_digits = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!all_digits(ta) || !all_digits(tb)) return 0;
    const std::size_t la = ta.find_first_not_of('0'), lb = tb.find_first_not_of('0');
    const std::string da = la == std::string::npos ? "" : ta.substr(la);
    const std::string db = lb == std::string::npos ? "" : tb.substr(lb);
    if (da.size() != db.size()) return da.size() < db.size() ? -1 : 1;
    const int c = da.compare(db);
    return (c > 0) - (c < 0);
}

bool is_ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void SortKeyList::append(int row, const std::string& key) {
    Key k{row, std::string(), 0.0, false, key.empty()};
    k.is_number = !k.is_empty && read_whole_number(key, k.value);
    // ASCII reads the same in GBK; anything else is converted (as compare_gbk would) once here,
    // not at every comparison. Texts repeat a lot (products, operators), so each is converted once.
    if (is_ascii(key)) {
        k.gbk = key;
    } else {
        auto it = converted_.find(key);
        if (it == converted_.end()) it = converted_.emplace(key, utf8_to_gbk(key)).first;
        k.gbk = it->second;
    }
    keys_.push_back(std::move(k));
    arranged_order_ = -1;
}

bool SortKeyList::numeric() const {
    bool any = false;
    for (const Key& k : keys_) {
        if (k.is_empty) continue;
        if (!k.is_number) return false;
        any = true;
    }
    return any;
}

void SortKeyList::arrange(int order) {
    const bool by_value = numeric();
    // <0, 0, >0 as a sorts before, with, after b in ascending order; an empty cell is the smallest.
    auto compare = [by_value](const Key& a, const Key& b) -> int {
        if (by_value) {
            if (a.is_empty || b.is_empty) return int(b.is_empty) - int(a.is_empty);
            if (a.value != b.value) return a.value < b.value ? -1 : 1;
            return compare_long_digit_strings(a.gbk, b.gbk);
        }
        return a.gbk.compare(b.gbk);  // unsigned bytes, a prefix first
    };
    const auto begin = keys_.begin() + static_cast<std::ptrdiff_t>(next_);
    // Equal keys come out in list order, whatever order the keys were arranged in before.
    std::stable_sort(begin, keys_.end(), [&](const Key& a, const Key& b) {
        const int c = order == kSortAscending ? compare(a, b) : compare(b, a);
        return c != 0 ? c < 0 : a.row < b.row;
    });
    arranged_order_ = order;
}

int take_extreme_key(SortKeyList& keys, int order) {
    if (keys.empty()) return -1;
    if (keys.arranged_order_ != order) keys.arrange(order);
    return keys.keys_[keys.next_++].row;
}

GridCellCopy copy_grid_cells(const GridWidget& grid, int column) {
    GridCellCopy copy;
    const GridModel& model = grid.grid_model();
    const int fixed = model.fixed_rows();
    const int rows = model.row_count() - fixed;
    if (rows <= 0 || model.column_count() <= 0) return copy;
    copy.cells.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        copy.cells.push_back(model.row_texts(fixed + i));
        copy.keys.append(i, model.text(fixed + i, column));
    }
    return copy;
}

void sort_grid_rows(GridWidget& grid, int column, int order) {
    // Only the keys are read out; the rows' texts then move inside the grid, never copied.
    GridModel& model = grid.grid_model();
    const int fixed = model.fixed_rows();
    const int rows = model.row_count() - fixed;
    if (rows <= 0 || model.column_count() <= 0) return;
    SortKeyList keys;
    for (int i = 0; i < rows; ++i) keys.append(i, model.text(fixed + i, column));
    std::vector<int> sorted;
    sorted.reserve(static_cast<std::size_t>(rows));
    for (int row = take_extreme_key(keys, order); row >= 0; row = take_extreme_key(keys, order)) sorted.push_back(row);
    model.reorder_row_texts(fixed, sorted);
}

void sort_grid_by_column(GridWidget& grid, int column) {
    GridSortState& remembered = state().grid_sort;
    if (column != remembered.sort_column) {
        remembered.sort_column = column;
        remembered.sort_direction = 1;
        sort_grid_rows(grid, column, kSortDescending);
    } else if (remembered.sort_direction == 1) {
        remembered.sort_direction = 0;
        sort_grid_rows(grid, column, kSortAscending);
    } else {
        remembered.sort_direction = 1;
        sort_grid_rows(grid, column, kSortDescending);
    }
}

}  // namespace korvelin
