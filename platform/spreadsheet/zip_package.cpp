/*
 * Reads a zip archive held in memory. read_directory walks the central directory once into
 * ZipEntry records keyed by name, and each ZipPart unpacks one entry on demand from a view of the
 * same bytes. The shared ReadBudget pays for directory entries and names, for each part opened,
 * for each byte unpacked and for zlib's allocations. A part is compared with the directory's size
 * and CRC-32 when its last byte is read, so read returns 0 only for a complete, matching part.
 */
#include "platform/spreadsheet/zip_package.h"

#include <algorithm>
#include <cstring>

#include "platform/spreadsheet/budget_allocation.h"
#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/spreadsheet_limits.h"

namespace korvelin {

namespace {

quint32 le32(const unsigned char* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const unsigned char* p) { return quint16(p[0] | p[1] << 8); }

enum class Directory { read, damaged, over_budget, too_large };

// What the parts may declare they unpack to between them: no more than the budget could pay to
// unpack and parse. A file that claims more is refused before anything is unpacked.
constexpr qint64 kDeclaredLimit =
    kReadWorkPool / (kReadCosts[int(ReadAccount::unpacked_bytes)].work + kReadCosts[int(ReadAccount::parsed_bytes)].work);

// The parts the central directory names, with where their packed data lies. Damaged when it
// cannot be walked or places a part's packed data outside the file.
Directory read_directory(const QByteArray& bytes, ReadBudget& budget, QHash<QByteArray, ZipEntry>& entries) {
    entries.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qint64 size = bytes.size();
    // The end record is 22 bytes without its comment, so a shorter buffer cannot hold one.
    if (size < 22) return Directory::damaged;
    // The end record lies in the last 64 KiB + 22 bytes (its comment is at most 65535 bytes).
    qint64 end = -1;
    for (qint64 i = size - 22; i >= 0 && i >= size - 22 - 65535; --i) {
        if (le32(data + i) == 0x06054b50) {
            end = i;
            break;
        }
    }
    if (end < 0) return Directory::damaged;
    // Offsets 10 and 16 of the end record give the entry count and where the central directory
    // starts.
    const quint16 count = le16(data + end + 10);
    qint64 pos = le32(data + end + 16);
    qint64 declared = 0;
    for (int n = 0; n < count; ++n) {
        if (pos < 0 || pos + 46 > size || le32(data + pos) != 0x02014b50) return Directory::damaged;
        const quint16 name_size = le16(data + pos + 28);
        if (pos + 46 + name_size > size) return Directory::damaged;
        // Each entry is paid for as it is walked, before its local header is looked at.
        if (!budget.charge(ReadAccount::directory_entries) || !budget.charge(ReadAccount::names, name_size))
            return Directory::over_budget;
        const qint64 local = le32(data + pos + 42);
        if (local + 30 > size || le32(data + local) != 0x04034b50) return Directory::damaged;
        ZipEntry entry;
        entry.method = le16(data + pos + 10);
        entry.encrypted = (le16(data + pos + 8) & 1) != 0;
        entry.crc = le32(data + pos + 16);
        entry.packed_size = le32(data + pos + 20);
        // Zip64 parts (0xffffffff) are far beyond what any budget allows.
        entry.unpacked_size = le32(data + pos + 24);
        declared += entry.unpacked_size;
        // The data follows the 30-byte local header and that header's own name and extra field,
        // whose lengths may differ from the central directory's.
        entry.packed_offset = local + 30 + le16(data + local + 26) + le16(data + local + 28);
        if (entry.packed_offset + entry.packed_size > size) return Directory::damaged;
        // A name given twice keeps its last entry, since insert replaces.
        entries.insert(QByteArray(bytes.constData() + pos + 46, name_size), entry);
        // The next entry follows this one's name, extra field and comment: with a 20-byte name, 9
        // extra bytes and no comment it starts 75 bytes on.
        pos += 46 + name_size + le16(data + pos + 30) + le16(data + pos + 32);
    }
    return declared > kDeclaredLimit ? Directory::too_large : Directory::read;
}

}  // namespace

QString damaged_package_text() { return QStringLiteral("文件已损坏：压缩内容无法读取"); }

ZipPart::ZipPart(QByteArrayView packed, const ZipEntry& entry, ReadBudget& budget)
    : packed_(packed), entry_(entry), budget_(budget), left_(entry.unpacked_size) {
    // Encrypted parts, and methods other than stored and deflated, are damaged from the start, so
    // the first read returns -1.
    if (entry.encrypted || (entry.method != 0 && entry.method != 8)) {
        state_ = State::damaged;
        return;
    }
    if (entry.method == 8) {
        // The unpacker's window and state are paid for from the budget as it takes them.
        z_.zalloc = budget_zalloc;
        z_.zfree = budget_zfree;
        z_.opaque = &budget_;
        // Raw deflate data, as zip parts hold it.
        if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) {
            state_ = budget_.exhausted() ? State::over_budget : State::damaged;
            return;
        }
        inflating_ = true;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed_.data()));
        z_.avail_in = uInt(packed_.size());
    }
    // A part declared empty is checked at once: its data must already end, and the CRC, still 0,
    // must match the directory's.
    if (left_ == 0) finish();
}

ZipPart::~ZipPart() {
    if (inflating_) inflateEnd(&z_);
}

QString ZipPart::failure() const {
    return state_ == State::over_budget ? budget_.refusal() : damaged_package_text();
}

qint64 ZipPart::read(char* data, qint64 max) {
    if (state_ == State::whole) return 0;
    if (state_ != State::reading || max <= 0) return -1;
    // Capped at what the directory still promises and at 1 GiB, which fits zlib's uInt lengths.
    const qint64 n = unpack(data, std::min({max, left_, qint64(1) << 30}));
    if (state_ == State::damaged || state_ == State::over_budget) return -1;
    // Paid after unpacking: a read that would pass the budget returns -1 although its bytes were
    // unpacked.
    if (!budget_.charge(ReadAccount::unpacked_bytes, n)) {
        state_ = State::over_budget;
        return -1;
    }
    crc_ = quint32(crc32(crc_, reinterpret_cast<const Bytef*>(data), uInt(n)));
    left_ -= n;
    if (left_ == 0) finish();
    return state_ == State::damaged ? -1 : n;
}

qint64 ZipPart::unpack(char* data, qint64 wanted) {
    if (!inflating_) {
        const qint64 n = std::min(wanted, qint64(packed_.size()) - done_);
        if (n <= 0) {
            state_ = State::damaged;  // the data ends before the declared size
            return 0;
        }
        std::memcpy(data, packed_.data() + done_, size_t(n));
        done_ += n;
        return n;
    }
    z_.next_out = reinterpret_cast<Bytef*>(data);
    z_.avail_out = uInt(wanted);
    int status = Z_OK;
    while (status == Z_OK && z_.avail_out == uInt(wanted)) status = inflate(&z_, Z_NO_FLUSH);
    const qint64 n = wanted - qint64(z_.avail_out);
    // A stream that ends before the declared size, or cannot go on (cut, damaged): refused.
    if (status == Z_STREAM_END ? n < left_ : status != Z_OK)
        state_ = budget_.exhausted() ? State::over_budget : State::damaged;
    return n;
}

void ZipPart::finish() {
    bool ends_here;
    if (inflating_) {
        Bytef probe = 0;
        z_.next_out = &probe;
        z_.avail_out = 1;
        // One byte of room tells whether the stream ends exactly at the declared size:
        // Z_STREAM_END with the byte unwritten means it does; a written byte means data runs past
        // it, and any other status means the stream has not ended.
        ends_here = inflate(&z_, Z_NO_FLUSH) == Z_STREAM_END && z_.avail_out == 1;
    } else {
        // A stored part must have used every packed byte; packed data longer than the declared
        // size is damaged.
        ends_here = done_ == packed_.size();
    }
    state_ = ends_here && crc_ == entry_.crc ? State::whole : State::damaged;
}

bool ZipPackage::open(const QByteArray& bytes, QString& error) {
    bytes_ = bytes;
    switch (read_directory(bytes, budget_, entries_)) {
    case Directory::read:
        return true;
    case Directory::damaged:
        error = QStringLiteral("文件已损坏（压缩包目录无法读取）");
        break;
    case Directory::over_budget:
        error = budget_.refusal();
        break;
    case Directory::too_large:
        error = QStringLiteral("文件解压后过大");
        break;
    }
    // Entries from a directory that failed part way are dropped, so contains and open_part find
    // nothing.
    entries_.clear();
    return false;
}

bool ZipPackage::contains(const QString& name) const { return entries_.contains(name.toUtf8()); }

std::unique_ptr<ZipPart> ZipPackage::open_part(const QString& name) const {
    const auto it = entries_.constFind(name.toUtf8());
    // Each open is paid for, so reading a part twice pays twice.
    if (it == entries_.constEnd() || !budget_.charge(ReadAccount::parts_opened)) return {};
    return std::make_unique<ZipPart>(bytes_.sliced(it->packed_offset, it->packed_size), *it, budget_);
}

bool ZipPackage::read(const QString& name, QByteArray& data, qint64 max_size) const {
    data.clear();
    const auto it = entries_.constFind(name.toUtf8());
    if (it == entries_.constEnd() || it->unpacked_size > max_size) return false;
    const std::unique_ptr<ZipPart> part = open_part(name);
    if (!part) return false;
    data.resize(it->unpacked_size);
    qint64 got = 0, n = 0;
    while ((n = part->read(data.data() + got, data.size() - got)) > 0) got += n;
    // Success needs the last read to return 0, which read gives only once finish found the part
    // whole; a part declared empty gets there at once, since its constructor already ran finish.
    if (n == 0 && got == data.size()) return true;
    data.clear();
    return false;
}

}  // namespace korvelin
