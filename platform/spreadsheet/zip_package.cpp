#include "platform/spreadsheet/zip_package.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <cstring>
#include <exception>
#include <limits>
#include <vector>

namespace korvelin {

namespace {

quint32 le32(const unsigned char* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const unsigned char* p) { return quint16(p[0] | p[1] << 8); }

// Sum of the unpacked sizes the central directory declares; -1 when it cannot be walked or
// places a part's packed data outside the file (the archive reader would allocate what such a
// directory claims before finding out).
qint64 declared_unpacked_size(const QByteArray& bytes) {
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
    const quint16 entries = le16(data + end + 10);
    qint64 pos = le32(data + end + 16);
    qint64 total = 0;
    for (int n = 0; n < entries; ++n) {
        if (pos < 0 || pos + 46 > size || le32(data + pos) != 0x02014b50) return -1;
        const quint32 unpacked = le32(data + pos + 24);
        // Zip64 parts (0xffffffff) are far beyond any limit here.
        if (unpacked == 0xffffffffu) return std::numeric_limits<qint64>::max();
        total += unpacked;
        const qint64 local = le32(data + pos + 42);
        if (local + 30 > size || le32(data + local) != 0x04034b50) return -1;
        const qint64 packed_end = local + 30 + le16(data + local + 26) + le16(data + local + 28) +
                                  qint64(le32(data + pos + 20));
        if (packed_end > size) return -1;
        pos += 46 + le16(data + pos + 28) + le16(data + pos + 30) + le16(data + pos + 32);
    }
    return total;
}

}  // namespace

ZipPackage::ZipPackage() = default;
ZipPackage::~ZipPackage() = default;

bool ZipPackage::open(const QByteArray& bytes, qint64 unpacked_limit, QString& error) {
    archive_.reset();
    const qint64 unpacked = declared_unpacked_size(bytes);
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

bool ZipPackage::contains(const QString& name) const {
    if (!archive_) return false;
    const QByteArray wanted = name.toUtf8();
    const size_t n = archive_->get_file_entry_count();
    for (size_t i = 0; i < n; ++i) {
        const std::string_view entry = archive_->get_file_entry_name(i);
        if (entry.size() == size_t(wanted.size()) &&
            std::memcmp(entry.data(), wanted.constData(), entry.size()) == 0)
            return true;
    }
    return false;
}

bool ZipPackage::read(const QString& name, QByteArray& data) const {
    data.clear();
    if (!archive_) return false;
    const QByteArray key = name.toUtf8();
    std::vector<unsigned char> buf;
    try {
        if (!archive_->read_file_entry(std::string_view(key.constData(), size_t(key.size())), buf))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // The archive reader hands back the part with a terminating zero byte of its own.
    size_t size = buf.size();
    if (size > 0 && buf[size - 1] == 0) --size;
    data = QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(size));
    return true;
}

}  // namespace korvelin
