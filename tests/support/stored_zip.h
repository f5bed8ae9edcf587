#pragma once
// Zip packages built in memory for the spreadsheet reader tests, and the layout of an existing
// one, so that a test can write a few hundred bytes that claim a great deal, or damage a real
// package's directory in a known place.
//
//   QByteArray ods = stored_zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
//                                {"content.xml", xml}});
//   for (const ZipEntryLayout& e : zip_layout(ods)) ... e.name, e.central_offset, e.local_offset

#include <QByteArray>

#include <utility>
#include <vector>

namespace korvelin::testing {

using ZipPart = std::pair<QByteArray, QByteArray>;  // name, content

// A zip archive holding the parts uncompressed, in the order given.
QByteArray stored_zip(const std::vector<ZipPart>& parts);
// The same with the parts deflated, as the office programs write them: a few kilobytes that
// unpack to a great deal.
QByteArray deflated_zip(const std::vector<ZipPart>& parts);

struct ZipEntryLayout {
    QByteArray name;
    qsizetype central_offset = 0;  // of the entry's central directory record
    qsizetype local_offset = 0;    // of its local header
};

// The entries the central directory names; empty when it cannot be walked.
std::vector<ZipEntryLayout> zip_layout(const QByteArray& zip);
// Offset of the end of central directory record, or -1.
qsizetype zip_end_record(const QByteArray& zip);

}  // namespace korvelin::testing
