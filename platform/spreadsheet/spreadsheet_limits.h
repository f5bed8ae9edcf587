#pragma once
// What a spreadsheet file may hold before it is refused: enough for any shop's list of farmers,
// small enough that reading it cannot exhaust the machine.

#include <QtGlobal>

namespace korvelin {

inline constexpr qint64 kSpreadsheetFileLimit = 50LL * 1024 * 1024;      // bytes on disk
inline constexpr qint64 kSpreadsheetUnpackedLimit = 500LL * 1024 * 1024; // bytes unpacked
inline constexpr int kSpreadsheetRowLimit = 100000;                       // rows of one sheet
// Cells a whole file may produce once its repeats and dimensions are spelt out; counted as the
// file is read, so a few bytes that claim a billion cells are refused before memory is spent.
inline constexpr qint64 kSpreadsheetCellLimit = 4'000'000;

}  // namespace korvelin
