#pragma once
// The parts of a zip package (an .xlsx or .ods file) read from memory, with a cap on what the
// parts may unpack to so that a small file cannot make the program allocate gigabytes.
//
//   ZipPackage zip;
//   if (!zip.open(bytes, 500 * 1024 * 1024, error)) return false;
//   QByteArray xml;
//   if (!zip.read("xl/workbook.xml", xml)) ...

#include <QByteArray>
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
    // False when the part is missing or damaged.
    bool read(const QString& name, QByteArray& data) const;

private:
    std::unique_ptr<orcus::zip_archive_stream_blob> stream_;
    std::unique_ptr<orcus::zip_archive> archive_;
};

}  // namespace korvelin
