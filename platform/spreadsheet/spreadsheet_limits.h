#pragma once
// What a spreadsheet file may hold before it is refused: enough for the largest list a shop
// really has (100 000 rows of ten columns as .xlsx or .ods, 65 536 rows of ten as .xls), small
// enough that reading any file, whatever it holds or claims, stays within 256 MB and a few
// seconds of processor time.
//
// How the memory adds up at the most a file may reach:
//   the file itself, held once while it is read          <=  32 MB
//     (.xls: the workbook stream taken out of it, at most as large, replaces it once out)
//   zip parts, unpacked a few kilobytes at a time          ~   0
//   cells, about 150 bytes each stored with the header    <= 165 MB  (kSpreadsheetCellLimit)
//     of a text of its own
//   texts, two bytes a character                         <=  32 MB  (kSpreadsheetTextLimit)
//     (a shared string counts kSpreadsheetStringOverhead characters more for its header)
//   the XML parser's open elements                         <  1 MB  (kSpreadsheetXmlDepthLimit)
//   the XML parser's current piece, two bytes a byte      <=   2 MB  (kSpreadsheetXmlPieceLimit)
//                                                          ---------
//                                                         <= 232 MB
// Measured whole-process: the large legitimate sheets .xlsx 160 MB, .ods 150 MB, .xls 120 MB;
// 1.1 million cells each with a text of its own, from a 23 MB file, 233 MB.
//
// The time is bounded by what the parts unpack to and by how many pieces they hold: the XML
// parser reads about 60 MB a second and about ten million tags or texts in a second and a
// half, so a file at kSpreadsheetUnpackedLimit or kSpreadsheetXmlTokenLimit takes about as
// long as the largest sheets (2 to 3 s); storing cells is bounded by the cell limit.

#include <QtGlobal>

namespace korvelin {

inline constexpr qint64 kSpreadsheetFileLimit = 32LL * 1024 * 1024;      // bytes on disk
inline constexpr qint64 kSpreadsheetUnpackedLimit = 160LL * 1024 * 1024; // bytes unpacked
inline constexpr int kSpreadsheetRowLimit = 100000;                       // rows of one sheet
// Cells a whole file may produce once its repeats and dimensions are spelt out; counted as the
// file is read, so a few bytes that claim a billion cells are refused before memory is spent.
inline constexpr qint64 kSpreadsheetCellLimit = 1'100'000;
// Characters of text the whole file may hold: shared strings, cell texts, spaces spelt out.
inline constexpr qint64 kSpreadsheetTextLimit = 16'000'000;
// Characters each separate text counts as besides its own: its header and its place in a list.
inline constexpr qint64 kSpreadsheetStringOverhead = 16;
// Characters one cell may hold, as in the office programs.
inline constexpr qint64 kSpreadsheetCellTextLimit = 32767;
// Bytes one piece of an XML part (a text, a tag, a comment) may run to: the parser holds each
// whole, at two bytes a character. A cell's longest text, escaped, is a few hundred kilobytes.
inline constexpr qint64 kSpreadsheetXmlPieceLimit = 1024 * 1024;
// Tags, texts and comments the XML parts of one file may hold between them, each attribute
// counted twice: each costs the parser about 0.1 microseconds (an attribute 0.2) however short
// it is. The largest sheets have about 14 million (an .xlsx cell about ten: its start and end
// tags, its value's, the value, its address and type).
inline constexpr qint64 kSpreadsheetXmlTokenLimit = 20'000'000;
// Attributes one tag may have: the parser compares each with every other of its tag. The most
// a spreadsheet part has are the forty namespaces an office program declares on its root.
inline constexpr int kSpreadsheetXmlAttributeLimit = 64;
// How deep the elements of one XML part may nest; a shop's sheet needs fewer than ten levels.
inline constexpr int kSpreadsheetXmlDepthLimit = 128;

}  // namespace korvelin
