#pragma once
// The parts of a zip package (an .xlsx or .ods file) read from memory, with a cap on what the
// parts may unpack to so that a small file cannot make the program allocate gigabytes.
//
//   ZipPackage zip;
//   if (!zip.open(bytes, kSpreadsheetUnpackedLimit, error)) return false;
//   std::unique_ptr<QIODevice> part = zip.open_part("xl/worksheets/sheet1.xml");
//   if (part) parse(part.get());                 // unpacked a few kilobytes at a time
//   QByteArray small;
//   if (!zip.read("mimetype", small)) ...        // a whole part at once
//
// A part is unpacked as it is read, never whole: the largest part of a shop's list is most of
// what a file may unpack to, and holding it would leave too little of the reading's memory for
// the cells. A part stops at the size the zip directory declares for it; one that holds more,
// less or damaged data ends early with an error, and what reads it sees a cut document.

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <memory>

namespace orcus {
class zip_archive;
class zip_archive_stream_blob;
}  // namespace orcus

namespace korvelin {

class ZipPackage {
public:
    ZipPackage();
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // `bytes` must outlive the package. False (with a reason) for a damaged archive or one whose
    // parts unpack to more than unpacked_limit bytes in all.
    bool open(const QByteArray& bytes, qint64 unpacked_limit, QString& error);
    bool contains(const QString& name) const;
    // The part as a device to read from, opened; null when the package has no such part. The
    // device must not outlive the package.
    std::unique_ptr<QIODevice> open_part(const QString& name) const;
    // A whole part of at most max_size bytes; false when it is missing, damaged or longer.
    bool read(const QString& name, QByteArray& data, qint64 max_size = 1024 * 1024) const;

    struct Entry {
        int method = 0;  // 0 stored, 8 deflated
        qint64 packed_offset = 0, packed_size = 0, unpacked_size = 0;
        bool encrypted = false;
    };

private:
    QByteArrayView bytes_;
    QHash<QByteArray, Entry> entries_;
    std::unique_ptr<orcus::zip_archive_stream_blob> stream_;
    std::unique_ptr<orcus::zip_archive> archive_;
};

}  // namespace korvelin
