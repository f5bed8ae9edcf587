/*
 * Builds zip archives in memory, either stored or deflated, and walks the central directory of an
 * existing archive to report where each entry's records lie. Both builders go through zip_of,
 * which writes each part's local header and data in order while collecting the matching central
 * directory records, then appends that directory and the end record. zip_layout starts from
 * zip_end_record, which scans backwards for the end record's signature. It then follows the
 * directory's offset and entry count record by record.
 */
#include "support/stored_zip.h"

#include <QtEndian>

#include <array>

namespace korvelin::testing {

namespace {

// Standard zip CRC-32, built from a 256-entry table for the reflected polynomial. The table is
// filled once, on the first call. The register starts at all ones and is inverted at the end.
quint32 crc32_of(const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
// Unchecked reads: callers must make sure that `at` plus the field width lies inside `in`.
quint16 get16(const QByteArray& in, qsizetype at) { return qFromLittleEndian<quint16>(in.constData() + at); }
quint32 get32(const QByteArray& in, qsizetype at) { return qFromLittleEndian<quint32>(in.constData() + at); }

// Raw deflate data: qCompress gives a 4-byte length, a 2-byte zlib header, the data and a 4-byte
// checksum.
QByteArray deflated(const QByteArray& content) {
    const QByteArray zlib = qCompress(content, 9);
    return zlib.mid(6, zlib.size() - 10);
}

// Each local header is the signature plus the 26 bytes of `common`, then the name and data. Each
// central record is 46 fixed bytes plus the name, and repeats the same 26 bytes. Local offsets are
// taken before the header is written, so they point at the signature.
QByteArray zip_of(const std::vector<ZipPart>& parts, bool deflate) {
    QByteArray out, directory;
    for (const auto& [name, content] : parts) {
        const quint32 crc = crc32_of(content);
        const auto offset = quint32(out.size());
        // The mimetype of an .ods stays stored, as the format asks.
        const bool packed = deflate && name != "mimetype";
        // The compressed size in `common` is the size of `data`, while the CRC and uncompressed
        // size come from `content`. A stored part therefore gives equal sizes.
        const QByteArray data = packed ? deflated(content) : content;
        auto common = [&](QByteArray& to) {
            put16(to, 20);  // version needed
            put16(to, 0);   // flags
            put16(to, packed ? 8 : 0);  // deflated or stored
            put16(to, 0);   // time
            put16(to, 0x21);  // 1980-01-01
            put32(to, crc);
            put32(to, quint32(data.size()));
            put32(to, quint32(content.size()));
            put16(to, quint16(name.size()));
            put16(to, 0);  // extra field
        };
        put32(out, 0x04034b50);
        common(out);
        out += name;
        out += data;

        put32(directory, 0x02014b50);
        put16(directory, 20);  // made by
        common(directory);
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += name;
    }
    // The end record: two zero disk numbers, the entry count twice, the directory's size and its
    // offset, and a zero comment length.
    const auto directory_offset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(parts.size()));
    put16(out, quint16(parts.size()));
    put32(out, quint32(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

}  // namespace

QByteArray stored_zip(const std::vector<ZipPart>& parts) { return zip_of(parts, false); }

QByteArray deflated_zip(const std::vector<ZipPart>& parts) { return zip_of(parts, true); }

qsizetype zip_end_record(const QByteArray& zip) {
    // The end record is at least 22 bytes long, so the scan starts there. An archive shorter than
    // 22 bytes starts at a negative index and yields -1 without reading anything.
    for (qsizetype i = zip.size() - 22; i >= 0; --i)
        if (get32(zip, i) == 0x06054b50) return i;
    return -1;
}

std::vector<ZipEntryLayout> zip_layout(const QByteArray& zip) {
    std::vector<ZipEntryLayout> entries;
    const qsizetype end = zip_end_record(zip);
    if (end < 0) return entries;
    // Reads the directory offset at +16 and the total entry count at +10 of the end record.
    qsizetype pos = get32(zip, end + 16);
    for (int n = get16(zip, end + 10); n > 0; --n) {
        // A record that runs past the archive or lacks the central signature empties the whole
        // result, so a caller never sees a partial list.
        if (pos < 0 || pos + 46 > zip.size() || get32(zip, pos) != 0x02014b50) return {};
        const quint16 name_length = get16(zip, pos + 28);
        if (pos + 46 + name_length > zip.size()) return {};
        entries.push_back({zip.mid(pos + 46, name_length), pos, qsizetype(get32(zip, pos + 42))});
        // The next record follows the fixed 46 bytes, then the name, extra field and comment
        // lengths read at +28, +30 and +32.
        pos += 46 + name_length + get16(zip, pos + 30) + get16(zip, pos + 32);
    }
    return entries;
}

}  // namespace korvelin::testing
