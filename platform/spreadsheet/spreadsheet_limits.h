#pragma once
// What reading one spreadsheet file may cost, whatever the file holds or claims: at most 256 MB
// of memory above what the program held before, and 2 seconds of processor time, while the
// largest lists a shop really has (100 000 rows of ten columns as .xlsx or .ods, 65 536 rows of
// ten as .xls) still read whole.
//
// Every read has one ReadBudget (read_budget.h). Everything the file makes the reader do is
// charged to one of the accounts below as it happens, and nothing is given back: memory that is
// let go again, a part read a second time, text put together and then dropped, all count. Each
// account costs so many bytes of memory and so much processor time a unit; the read is refused
// the moment either sum passes its pool:
//
//   memory pool   kReadMemoryPool                                       224 MB
//     what the accounts do not see: the reader's fixed state, a cell's
//     attributes while it is read, the allocator's slack                < 24 MB
//                                                                      ---------
//                                                                      < 248 MB
//   time pool     kReadWorkPool                                          1.8 s
//     starting the program's reader, opening the file                  < 0.1 s
//                                                                      ---------
//                                                                      < 1.9 s
//
// The costs were measured on this kind of machine and rounded up, so that every file measured
// takes less time than it is charged; the closest is the .ods below, at nine tenths.
// bench_spreadsheet_reading reads the largest sheets and a crafted file of each kind and shows
// both figures. What the largest sheets are charged, and what they take (whole process):
//   100 000 x 10 .xlsx   192 MB, 1.03 s     158 MB peak, 0.9 s
//   100 000 x 10 .ods    178 MB, 1.58 s     144 MB peak, 1.6 s (131 MB of XML)
//    65 536 x 10 .xls    142 MB, 0.22 s     118 MB peak, 0.2 s
//
// A few bounds stand beside the pools. They refuse what no shop's file holds before the pools
// run out, and keep any one piece of work small: the parser holds a whole tag at once and keeps a
// record of every open element, and the readers look through a tag's attributes for each one
// they want.

#include <QtGlobal>

namespace korvelin {

inline constexpr qint64 kSpreadsheetFileLimit = 32LL * 1024 * 1024;  // bytes on disk
inline constexpr int kSpreadsheetRowLimit = 100000;                   // rows of one sheet
// Bytes of one piece of XML that the parser must hold whole before it can hand it on: a tag with
// its attributes, a comment, a processing instruction, a reference. A cell's longest text,
// escaped in an attribute, is a few hundred kilobytes.
inline constexpr qint64 kSpreadsheetXmlPieceLimit = 1024 * 1024;
// The most a spreadsheet part has are the forty namespaces an office program declares on its root.
inline constexpr int kSpreadsheetXmlAttributeLimit = 64;
// A shop's sheet needs fewer than ten levels.
inline constexpr int kSpreadsheetXmlDepthLimit = 128;

// The accounts of one read. Texts are counted in UTF-16 units, as they are held.
enum class ReadAccount {
    file_bytes,         // the file, held while it is read
    stream_bytes,       // copied out of the file: an .xls workbook stream, a container's tables
    directory_entries,  // entries of a zip or compound file directory
    parts_opened,       // zip parts opened for reading, each with its unpacker and parser
    unpacked_bytes,     // bytes unpacked from zip parts, each read of a part counted again
    parsed_bytes,       // bytes the XML parser scanned, each re-scan of a cut piece counted again
    library_memory,     // bytes the unpacker and the XML parser allocated
    xml_tokens,         // tags, texts, entity and character references, comments, instructions
    xml_attributes,     // attributes of tags
    records,            // .xls records
    sheets,             // sheets and tables, with their entries
    entries,            // small records kept: relationships, styles, number formats
    names,              // characters of names kept: sheet names, relationship ids and targets
    texts,              // texts kept: cell texts, shared strings, formulas
    text_units,         // characters of the texts kept
    built_units,        // characters put together, kept or not, spaces spelt out included
    cells,              // cells stored
    converters,         // code page converters made
};
inline constexpr int kReadAccountCount = int(ReadAccount::converters) + 1;

// Processor time is counted in tenths of a nanosecond.
inline constexpr qint64 kWorkUnitsPerSecond = 10'000'000'000LL;

struct ReadCost {
    qint64 memory;  // bytes a unit
    qint64 work;    // tenths of a nanosecond a unit
};

// Indexed by ReadAccount.
inline constexpr ReadCost kReadCosts[kReadAccountCount] = {
    {1, 2},            // file_bytes: read from disk
    {1, 5},            // stream_bytes: copied
    {192, 2000},       // directory_entries: a hash or list entry and its name's header
    {0, 300000},       // parts_opened: 30 us to set up an unpacker and a parser
    {0, 10},           // unpacked_bytes: inflated and checked
    {0, 65},           // parsed_bytes
    {1, 3},            // library_memory: allocated and touched
    {0, 350},          // xml_tokens
    {0, 450},          // xml_attributes
    {0, 200},          // records
    {1024, 20000},     // sheets: the sheet, its entry, the list growing
    {128, 1000},       // entries
    {2, 10},           // names
    {80, 1000},        // texts: the text's header, its place in a list and the list's room to grow
    {2, 10},           // text_units
    {4, 15},           // built_units: the text and the room it grows into
    {128, 2500},       // cells: a node of the sheet's map with its value
    {64 * 1024, 1000000},  // converters
};

inline constexpr qint64 kReadMemoryPool = 224LL * 1024 * 1024;
inline constexpr qint64 kReadWorkPool = kWorkUnitsPerSecond * 180 / 100;

}  // namespace korvelin
