/*
 * Builds BIFF records byte by byte, assembles them into a Workbook stream, and wraps that stream
 * in a version-3 compound file. Writing a fixture takes three steps, in this order. First, the xls
 * helpers produce records. Next, xls_workbook_stream joins the globals and sheets and computes
 * each sheet's stream offset. Last, xls_compound_file lays out sectors, the allocation tables, the
 * directory and the header, and reports the file offsets of the parts tests damage.
 */
#include "support/xls_fixture_writer.h"

#include <QFile>

#include <cstring>

namespace korvelin::testing {

namespace xls {

// All integers are written little-endian by splitting into bytes, so u16(0x1234) gives 34 12.
// Higher bits beyond the width are dropped.
QByteArray u8(int v) { return QByteArray(1, char(v & 0xff)); }
QByteArray u16(int v) { return u8(v) + u8(v >> 8); }
QByteArray u32(quint32 v) { return u16(int(v & 0xffff)) + u16(int(v >> 16)); }

// Copies the double's eight bytes in the host's byte order.
QByteArray f64(double v) {
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

// Each record is a 16-bit type and a 16-bit body length followed by the body, so an empty body
// still takes 4 bytes.
QByteArray record(int type, const QByteArray& body) { return u16(type) + u16(int(body.size())) + body; }

namespace {

bool fits_8_bits(const QString& text) {
    for (QChar ch : text)
        if (ch.unicode() > 0xff) return false;
    return true;
}

QByteArray characters(const QString& text, bool wide) {
    QByteArray out;
    for (QChar ch : text) out += wide ? u16(ch.unicode()) : u8(ch.unicode());
    return out;
}

QByteArray cell_head(int row, int column, int xf) { return u16(row) + u16(column) + u16(xf); }

}  // namespace

// The length counts UTF-16 units, and the option byte is 1 for 16-bit characters. Any character
// above 0xff forces the wide form. For example, "甲" becomes 01 00 01 followed by two character
// bytes, while "ab" becomes 02 00 00 61 62.
QByteArray unicode_string(const QString& text, bool wide) {
    wide = wide || !fits_8_bits(text);
    return u16(int(text.size())) + u8(wide ? 1 : 0) + characters(text, wide);
}

// The body is a zero font index, the format id and 16 zero bytes, 20 bytes in all.
QByteArray xf(int format_id) { return record(0x00E0, u16(0) + u16(format_id) + QByteArray(16, '\0')); }

QByteArray format(int id, const QString& code) { return record(0x041E, u16(id) + unicode_string(code)); }

QByteArray date_mode_1904() { return record(0x0022, u16(1)); }

QByteArray window1(int selected_tab) {
    return record(0x003D, QByteArray(10, '\0') + u16(selected_tab) + u16(0) + u16(1) + u16(600));
}

QByteArray file_pass() { return record(0x002F, u16(0) + u16(0x1234) + u16(0x5678)); }

QByteArray sst(const QStringList& strings) {
    // The total and unique string counts are both the list's size, so a duplicate in the list is
    // stored twice.
    QByteArray body = u32(quint32(strings.size())) + u32(quint32(strings.size()));
    for (const QString& s : strings) body += unicode_string(s);
    return record(0x00FC, body);
}

QByteArray number(int row, int column, int xf, double value) {
    return record(0x0203, cell_head(row, column, xf) + f64(value));
}

QByteArray rk(int row, int column, int xf, quint32 rk) { return record(0x027E, cell_head(row, column, xf) + u32(rk)); }

QByteArray mul_rk(int row, int first_column, const std::vector<std::pair<int, quint32>>& xf_rk) {
    QByteArray body = u16(row) + u16(first_column);
    for (const auto& [xf, value] : xf_rk) body += u16(xf) + u32(value);
    // The last column is first_column plus the pair count minus one. For example, first column 2
    // with three pairs ends at 4.
    return record(0x00BD, body + u16(first_column + int(xf_rk.size()) - 1));
}

QByteArray label_sst(int row, int column, int xf, quint32 index) {
    return record(0x00FD, cell_head(row, column, xf) + u32(index));
}

QByteArray label(int row, int column, int xf, const QString& text) {
    return record(0x0204, cell_head(row, column, xf) + unicode_string(text));
}

QByteArray bool_err(int row, int column, int xf, int value, bool error) {
    return record(0x0205, cell_head(row, column, xf) + u8(value) + u8(error ? 1 : 0));
}

namespace {

// A formula record with the given 8 result bytes and a one-token formula (the constant 1).
QByteArray formula(int row, int column, int xf, const QByteArray& result) {
    // A single integer-constant token holding 1. The formula's value is therefore never what the
    // result bytes claim; only the cached result matters.
    const QByteArray tokens = u8(0x1E) + u16(1);
    // Cell head, eight result bytes, a zero option word and four zero bytes come before the token
    // length and the tokens.
    return record(0x0006, cell_head(row, column, xf) + result + u16(0) + u32(0) + u16(int(tokens.size())) + tokens);
}

}  // namespace

QByteArray formula_number(int row, int column, int xf, double value) {
    return formula(row, column, xf, f64(value));
}

QByteArray formula_special(int row, int column, int xf, int kind, int value) {
    // The result bytes hold kind, 0, value and 0, then two zero bytes. They end in 0xffff, which
    // marks the eight bytes as a non-numeric result rather than a double.
    return formula(row, column, xf, u8(kind) + u8(0) + u8(value) + u8(0) + u16(0) + u16(0xffff));
}

QByteArray string_result(const QString& text) { return record(0x0207, unicode_string(text)); }

QByteArray shared_formula(int first_row, int last_row, int column) {
    const QByteArray tokens = u8(0x1E) + u16(1);
    // The row range is 16-bit while both columns are the same single byte, so each shared range
    // covers one column.
    return record(0x04BC, u16(first_row) + u16(last_row) + u8(column) + u8(column) + u8(0) + u8(0) +
                              u16(int(tokens.size())) + tokens);
}

QByteArray array_formula(int first_row, int last_row, int column) {
    const QByteArray tokens = u8(0x1E) + u16(1);
    return record(0x0221, u16(first_row) + u16(last_row) + u8(column) + u8(column) + u16(0) + u32(0) +
                              u16(int(tokens.size())) + tokens);
}

}  // namespace xls

QByteArray xls_workbook_stream(const XlsWorkbook& book) {
    using namespace xls;
    // BIFF8 BOF bodies carry 8 further zero bytes that BIFF5 ones lack, and sheet names differ the
    // same way.
    const int version = book.biff5 ? 0x0500 : 0x0600;
    auto bof = [&](int kind) {
        return record(0x0809, u16(version) + u16(kind) + u16(0x0dbb) + u16(1996) +
                                  (book.biff5 ? QByteArray() : QByteArray(8, '\0')));
    };
    auto sheet_name = [&](const QString& name) {
        if (book.biff5) {
            const QByteArray bytes = name.toLatin1();
            return u8(int(bytes.size())) + bytes;
        }
        // A BIFF8 sheet name is its UTF-16 unit count, an option byte of 1, then 16-bit
        // characters. BIFF5 uses a byte count and Latin-1.
        return u8(int(name.size())) + u8(1) + [&] {
            QByteArray out;
            for (QChar ch : name) out += u16(ch.unicode());
            return out;
        }();
    };
    QByteArray globals = bof(0x0005) + book.globals;
    qint64 sheet_list_size = 0;
    // Each BOUNDSHEET takes a 4-byte header, a 4-byte offset, two option bytes and the name. All
    // of them are sized before any is written, because each one stores a position past the whole
    // sheet list.
    for (const XlsSheet& s : book.sheets) sheet_list_size += 4 + 6 + sheet_name(s.name).size();
    // This is where the first sheet's BOF lands. For example, with 100 bytes of globals (BOF
    // included) and two BIFF8 sheets named "土壤", each BOUNDSHEET is 4 + 6 + 6 = 16 bytes. The
    // first sheet therefore starts at 100 + 32 + 4 = 136.
    qint64 offset = globals.size() + sheet_list_size + 4;  // the globals' EOF
    QByteArray sheets;
    for (const XlsSheet& s : book.sheets) {
        globals += record(0x0085, u32(quint32(offset)) + u8(0) + u8(s.type) + sheet_name(s.name));
        const QByteArray body = bof(s.type == 2 ? 0x0020 : 0x0010) + s.cells + record(0x000A, {});
        sheets += body;
        offset += body.size();
    }
    return globals + record(0x000A, {}) + sheets;
}

namespace {

// The standard compound-file chain markers: end of chain, free sector, allocation-table sector and
// sector of the allocation-table list.
constexpr quint32 kEnd = 0xfffffffe, kFree = 0xffffffff, kFatSector = 0xfffffffd, kListSector = 0xfffffffc;
constexpr int kSector = 512;

// Each entry is 128 bytes: 64 bytes of UTF-16 name, the name's byte length including the
// terminator (0 when empty), type, a colour byte, left and right siblings, child, 36 zero bytes,
// start sector and a 64-bit size.
QByteArray directory_entry(const QString& name, int type, quint32 child, quint32 start, quint32 size,
                           quint32 right = kFree) {
    using namespace xls;
    QByteArray e;
    for (QChar ch : name) e += u16(ch.unicode());
    e += QByteArray(64 - e.size(), '\0');
    e += u16(name.isEmpty() ? 0 : int(name.size() + 1) * 2) + u8(type) + u8(1);
    e += u32(kFree) + u32(right) + u32(child) + QByteArray(16 + 4 + 16, '\0');
    return e + u32(start) + u32(size) + u32(0);
}

}  // namespace

XlsCompoundFile xls_compound_file(const QByteArray& stream, const QString& name, const QString& embedded_stream) {
    using namespace xls;
    XlsCompoundFile out;
    std::vector<QByteArray> sectors;
    std::vector<quint32> fat;
    // Sector numbers are indexes into `sectors`, with sector 0 directly after the 512-byte header.
    // Data is padded to whole sectors and chained in order. For example, 1000 bytes pad to 1024
    // and take two sectors, whose entries are start + 1 and end. Empty data takes no sector and
    // returns the end marker.
    auto add_chain = [&](QByteArray data) {
        const quint32 start = quint32(sectors.size());
        if (data.isEmpty()) return kEnd;
        data += QByteArray((kSector - data.size() % kSector) % kSector, '\0');
        for (qint64 at = 0; at < data.size(); at += kSector) {
            sectors.push_back(data.mid(at, kSector));
            fat.push_back(at + kSector < data.size() ? quint32(sectors.size()) : kEnd);
        }
        return start;
    };

    out.mini = stream.size() < 4096;
    quint32 root_start = kEnd, root_size = 0, mini_fat_start = kEnd, mini_fat_sectors = 0;
    if (out.mini) {
        // Mini sectors are 64 bytes. For example, a 300-byte stream makes 5 pieces in a 320-byte
        // container held by the root entry. Its mini table has 5 chained entries padded with free
        // entries to 512 bytes.
        const int pieces = int((stream.size() + 63) / 64);
        QByteArray container = stream + QByteArray(pieces * 64 - stream.size(), '\0');
        QByteArray mini_fat;
        for (int i = 0; i < pieces; ++i) mini_fat += u32(i + 1 < pieces ? quint32(i + 1) : kEnd);
        while (mini_fat.size() % kSector) mini_fat += u32(kFree);
        root_size = quint32(container.size());
        root_start = add_chain(container);
        mini_fat_start = add_chain(mini_fat);
        mini_fat_sectors = quint32(mini_fat.size() / kSector);
        out.stream_start = 0;
        out.stream_sectors = pieces;
        // File offsets add one sector for the header: sector n lies at (n + 1) * 512.
        out.mini_fat_offset = (qint64(mini_fat_start) + 1) * kSector;
    } else {
        out.stream_start = add_chain(stream);
        out.stream_sectors = int((stream.size() + kSector - 1) / kSector);
    }
    // Entry 1 is the stream; with an embedded stream, entry 2 is the storage beside it (its right
    // sibling) and entry 3 the stream inside that storage.
    const bool embedded = !embedded_stream.isEmpty();
    // The four 128-byte entries fill one sector. Without an embedded stream, two empty entries
    // make up the count.
    const QByteArray directory =
        directory_entry(QStringLiteral("Root Entry"), 5, 1, root_start, root_size) +
        directory_entry(name, 2, kFree, out.stream_start, quint32(stream.size()), embedded ? 2 : kFree) +
        (embedded ? directory_entry(QStringLiteral("ObjectPool"), 1, 3, 0, 0) +
                        directory_entry(embedded_stream, 2, kFree, kEnd, 0)
                  : directory_entry({}, 0, kFree, 0, 0) + directory_entry({}, 0, kFree, 0, 0));
    out.directory_sector = add_chain(directory);
    // Entry 1, the stream's entry, lies 128 bytes into the directory sector.
    out.stream_entry_offset = (qint64(out.directory_sector) + 1) * kSector + 128;

    // The allocation table covers every sector, its own and its lists' included.
    const qint64 data_sectors = qint64(sectors.size());
    qint64 fat_sectors = 1, list_sectors = 0;
    // One allocation sector maps 128 sectors, including itself and the list sectors. The header
    // holds 109 allocation-sector numbers, and each list sector holds 127 more plus a link. The
    // sizes are grown until they stop changing. For example, 200 data sectors first need 2
    // allocation sectors, and 202 still need 2.
    for (;;) {
        const qint64 total = data_sectors + fat_sectors + list_sectors;
        const qint64 need_fat = (total + 127) / 128;
        const qint64 need_lists = need_fat > 109 ? (need_fat - 109 + 126) / 127 : 0;
        if (need_fat == fat_sectors && need_lists == list_sectors) break;
        fat_sectors = need_fat;
        list_sectors = need_lists;
    }
    // The order of sectors in the file is data, then allocation table, then lists, which is the
    // order `bytes` is built below.
    const quint32 first_fat = quint32(data_sectors), first_list = quint32(data_sectors + fat_sectors);
    for (qint64 i = 0; i < fat_sectors; ++i) fat.push_back(kFatSector);
    for (qint64 i = 0; i < list_sectors; ++i) fat.push_back(kListSector);
    while (qint64(fat.size()) < fat_sectors * 128) fat.push_back(kFree);
    out.fat_offset = (qint64(first_fat) + 1) * kSector;

    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0');
    // Minor and major version, byte-order mark, sector shift 9 (512 bytes) and mini shift 6 (64
    // bytes), then six reserved bytes.
    header += u16(0x3E) + u16(3) + u16(0xfffe) + u16(9) + u16(6) + QByteArray(6, '\0');
    // The directory sector count must be zero in version 3. The allocation-table count and
    // directory start follow, then a zero word and the 4096-byte mini-stream cutoff.
    header += u32(0) + u32(quint32(fat_sectors)) + u32(out.directory_sector) + u32(0) + u32(4096);
    header += u32(mini_fat_start) + u32(mini_fat_sectors) + u32(list_sectors ? first_list : kEnd) +
              u32(quint32(list_sectors));
    // The header lists the first 109 allocation sectors and fills unused slots with free markers,
    // bringing the header to exactly 512 bytes.
    for (qint64 i = 0; i < 109; ++i) header += u32(i < fat_sectors ? first_fat + quint32(i) : kFree);

    QByteArray bytes = header;
    for (const QByteArray& s : sectors) bytes += s;
    for (const quint32 entry : fat) bytes += u32(entry);
    // Each list sector carries the next 127 allocation-sector numbers, starting at the 110th, and
    // ends with the next list sector or the end marker.
    for (qint64 l = 0; l < list_sectors; ++l) {
        for (qint64 i = 0; i < 127; ++i) {
            const qint64 index = 109 + l * 127 + i;
            bytes += u32(index < fat_sectors ? first_fat + quint32(index) : kFree);
        }
        bytes += u32(l + 1 < list_sectors ? first_list + quint32(l + 1) : kEnd);
    }
    out.bytes = bytes;
    return out;
}

bool write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // This succeeds only when the file opens, is truncated and takes every byte.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace korvelin::testing
