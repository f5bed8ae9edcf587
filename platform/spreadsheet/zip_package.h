#pragma once
// The parts of a zip package (an .xlsx or .ods file) read from memory, every byte unpacked
// charged to the read's budget.
//
//   ZipPackage zip(budget);
//   if (!zip.open(bytes, error)) return false;
//   std::unique_ptr<ZipPart> part = zip.open_part("xl/worksheets/sheet1.xml");
//   char buffer[4096];
//   qint64 n;
//   while (part && (n = part->read(buffer, sizeof buffer)) > 0) parse(buffer, n);
//   if (part && n < 0) error = part->failure();
//
// A part is unpacked as it is read, never whole, and read again from the start each time it is
// opened (each time paid for again). It is whole or refused: data that ends before the size the
// directory declares, runs past it, or does not match the directory's CRC-32 makes the part's
// last read fail, so that nothing reads a cut part as if it were all there.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <zlib.h>

#include <memory>

namespace korvelin {

class ReadBudget;

struct ZipEntry {
    int method = 0;  // 0 stored, 8 deflated
    qint64 packed_offset = 0, packed_size = 0, unpacked_size = 0;
    quint32 crc = 0;
    bool encrypted = false;
};

class ZipPart {
public:
    ZipPart(QByteArrayView packed, const ZipEntry& entry, ReadBudget& budget);
    ~ZipPart();
    ZipPart(const ZipPart&) = delete;
    ZipPart& operator=(const ZipPart&) = delete;

    // Up to `max` bytes of the part; 0 once it has all been read and found whole; -1 when it is
    // damaged or the budget has run out (failure() says which).
    qint64 read(char* data, qint64 max);
    QString failure() const;

private:
    enum class State { reading, whole, damaged, over_budget };

    qint64 unpack(char* data, qint64 wanted);
    // The declared size is reached: the data must end here and match its CRC-32.
    void finish();

    QByteArrayView packed_;
    ZipEntry entry_;
    ReadBudget& budget_;
    qint64 left_;       // bytes the directory still promises
    qint64 done_ = 0;   // packed bytes taken, for a stored part
    quint32 crc_ = 0;
    State state_ = State::reading;
    bool inflating_ = false;
    z_stream z_{};
};

class ZipPackage {
public:
    explicit ZipPackage(ReadBudget& budget) : budget_(budget) {}
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // `bytes` must outlive the package. False (with a reason) for a damaged archive.
    bool open(const QByteArray& bytes, QString& error);
    bool contains(const QString& name) const;
    // The part, ready to read; null when the package has no such part or the budget has run out
    // (budget().exhausted() tells). It must not outlive the package.
    std::unique_ptr<ZipPart> open_part(const QString& name) const;
    // A whole part of at most max_size bytes; false when it is missing, damaged or longer.
    bool read(const QString& name, QByteArray& data, qint64 max_size = 1024 * 1024) const;

    ReadBudget& budget() const { return budget_; }

private:
    ReadBudget& budget_;
    QByteArrayView bytes_;
    QHash<QByteArray, ZipEntry> entries_;
};

// The reason for a package or part whose compressed data cannot be read.
QString damaged_package_text();

}  // namespace korvelin
