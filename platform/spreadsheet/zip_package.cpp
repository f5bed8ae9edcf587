#include "platform/spreadsheet/zip_package.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

namespace korvelin {

namespace {

quint32 le32(const unsigned char* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const unsigned char* p) { return quint16(p[0] | p[1] << 8); }

// The parts the central directory names, with where their packed data lies, and the sum of the
// unpacked sizes it declares; -1 when it cannot be walked or places a part's packed data outside
// the file (the archive reader would allocate what such a directory claims before finding out).
qint64 read_directory(const QByteArray& bytes, QHash<QByteArray, ZipPackage::Entry>& entries) {
    entries.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 22) return -1;
    // The end record lies in the last 64 KiB + 22 bytes (its comment is at most 65535 bytes).
    qint64 end = -1;
    for (qint64 i = size - 22; i >= 0 && i >= size - 22 - 65535; --i) {
        if (le32(data + i) == 0x06054b50) {
            end = i;
            break;
        }
    }
    if (end < 0) return -1;
    const quint16 count = le16(data + end + 10);
    qint64 pos = le32(data + end + 16);
    qint64 total = 0;
    for (int n = 0; n < count; ++n) {
        if (pos < 0 || pos + 46 > size || le32(data + pos) != 0x02014b50) return -1;
        const quint32 unpacked = le32(data + pos + 24);
        // Zip64 parts (0xffffffff) are far beyond any limit here.
        if (unpacked == 0xffffffffu) return std::numeric_limits<qint64>::max();
        total += unpacked;
        const qint64 local = le32(data + pos + 42);
        if (local + 30 > size || le32(data + local) != 0x04034b50) return -1;
        ZipPackage::Entry entry;
        entry.method = le16(data + pos + 10);
        entry.encrypted = (le16(data + pos + 8) & 1) != 0;
        entry.packed_size = le32(data + pos + 20);
        entry.unpacked_size = unpacked;
        entry.packed_offset = local + 30 + le16(data + local + 26) + le16(data + local + 28);
        if (entry.packed_offset + entry.packed_size > size) return -1;
        const quint16 name_size = le16(data + pos + 28);
        if (pos + 46 + name_size > size) return -1;
        entries.insert(QByteArray(bytes.constData() + pos + 46, name_size), entry);
        pos += 46 + name_size + le16(data + pos + 30) + le16(data + pos + 32);
    }
    return total;
}

// One part, unpacked as it is read, never beyond the size the directory declares for it.
class PartDevice : public QIODevice {
public:
    PartDevice(QByteArrayView packed, const ZipPackage::Entry& entry)
        : packed_(packed), left_(entry.unpacked_size), deflated_(entry.method == 8) {
        failed_ = entry.encrypted || (entry.method != 0 && entry.method != 8);
        complete_ = left_ == 0 && packed_.isEmpty();
        if (deflated_ && !failed_) {
            std::memset(&z_, 0, sizeof z_);
            // Raw deflate data, as zip parts hold it.
            failed_ = inflateInit2(&z_, -MAX_WBITS) != Z_OK;
            inflating_ = !failed_;
            z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed_.data()));
            z_.avail_in = uInt(packed_.size());
        }
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~PartDevice() override {
        if (inflating_) inflateEnd(&z_);
    }
    bool isSequential() const override { return true; }
    // Whether the data ended exactly at the declared size (known once it is all read).
    bool complete() const { return complete_ && !failed_; }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (failed_ || left_ <= 0 || max <= 0) return 0;
        const qint64 wanted = std::min({max, left_, qint64(1) << 30});
        if (!deflated_) {
            const qint64 n = std::min(wanted, qint64(packed_.size()) - done_);
            if (n <= 0) return 0;
            std::memcpy(data, packed_.data() + done_, size_t(n));
            done_ += n;
            left_ -= n;
            if (left_ == 0) complete_ = done_ == packed_.size();
            return n;
        }
        z_.next_out = reinterpret_cast<Bytef*>(data);
        z_.avail_out = uInt(wanted);
        int status = Z_OK;
        while (status == Z_OK && z_.avail_out == uInt(wanted)) status = inflate(&z_, Z_NO_FLUSH);
        const qint64 n = wanted - qint64(z_.avail_out);
        left_ -= n;
        if (status == Z_STREAM_END) {
            complete_ = left_ == 0;
            left_ = 0;
        } else if (status != Z_OK) {
            failed_ = true;  // damaged, or cut short
        } else if (left_ == 0) {
            // The declared size is reached: the data must end here too.
            Bytef probe = 0;
            z_.next_out = &probe;
            z_.avail_out = 1;
            complete_ = inflate(&z_, Z_NO_FLUSH) == Z_STREAM_END && z_.avail_out == 1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArrayView packed_;
    qint64 left_;
    qint64 done_ = 0;
    bool deflated_;
    bool failed_ = false;
    bool complete_ = false;
    bool inflating_ = false;
    z_stream z_;
};

}  // namespace

ZipPackage::ZipPackage() = default;
ZipPackage::~ZipPackage() = default;

bool ZipPackage::open(const QByteArray& bytes, qint64 unpacked_limit, QString& error) {
    archive_.reset();
    bytes_ = bytes;
    const qint64 unpacked = read_directory(bytes, entries_);
    if (unpacked < 0) {
        error = QStringLiteral("文件已损坏（压缩包目录无法读取）");
        return false;
    }
    if (unpacked > unpacked_limit) {
        error = QStringLiteral("文件解压后过大");
        return false;
    }
    try {
        stream_ = std::make_unique<orcus::zip_archive_stream_blob>(
            reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        archive_ = std::make_unique<orcus::zip_archive>(stream_.get());
        archive_->load();
    } catch (const std::exception&) {
        // The zip library's reason is English and names its own internals: the operator learns
        // only what it means for the file.
        archive_.reset();
        error = QStringLiteral("文件已损坏：压缩内容无法读取");
        return false;
    }
    return true;
}

bool ZipPackage::contains(const QString& name) const { return archive_ && entries_.contains(name.toUtf8()); }

std::unique_ptr<QIODevice> ZipPackage::open_part(const QString& name) const {
    if (!archive_) return {};
    const auto it = entries_.constFind(name.toUtf8());
    if (it == entries_.constEnd()) return {};
    return std::make_unique<PartDevice>(bytes_.sliced(it->packed_offset, it->packed_size), *it);
}

bool ZipPackage::read(const QString& name, QByteArray& data, qint64 max_size) const {
    data.clear();
    if (!archive_) return false;
    const auto it = entries_.constFind(name.toUtf8());
    if (it == entries_.constEnd() || it->unpacked_size > max_size) return false;
    PartDevice part(bytes_.sliced(it->packed_offset, it->packed_size), *it);
    data = part.readAll();
    if (part.complete()) return true;
    data.clear();
    return false;
}

}  // namespace korvelin
