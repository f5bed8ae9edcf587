/*
 * Makes damaged copies of a spreadsheet file, with all randomness drawn from one seeded mt19937,
 * so the same seed and the same calls give the same sequence. The constructor records the zip
 * layout of the original and unpacks every part through a ZipPackage. If the original has no
 * layout or fails to open, parts_ stays empty and next() treats it as a non-zip file. Each call to
 * next() starts again from original_ or from a copy of parts_, so damage never builds up from one
 * copy to the next. Each mutation fills `what` with a short description for the failure message.
 */
#include "spreadsheet_mutator.h"

#include <QRegularExpression>
#include <QtEndian>

#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/zip_package.h"

namespace korvelin::testing {

namespace {

// Writes `value` little-endian into `width` bytes. If the field would run past the end, nothing is
// written: with at = size - 2 and width 4, the copy stays unchanged.
void put(QByteArray& bytes, qsizetype at, int width, quint32 value) {
    if (at < 0 || at + width > bytes.size()) return;
    for (int i = 0; i < width; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Reads a little-endian field. Bytes past the end count as zero, so a field cut off by the end of
// the data reads only its first bytes.
quint32 get(const QByteArray& bytes, qsizetype at, int width) {
    quint32 value = 0;
    for (int i = 0; i < width && at + i < bytes.size(); ++i) value |= quint32(quint8(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

SpreadsheetMutator::SpreadsheetMutator(const QByteArray& original, quint32 seed)
    : rng_(seed), original_(original), layout_(zip_layout(original)) {
    // An empty layout means the original is not a zip package, so there are no parts to unpack.
    if (layout_.empty()) return;
    ReadBudget budget;
    ZipPackage zip(budget);
    QString error;
    if (!zip.open(original_, error)) return;
    for (const ZipEntryLayout& entry : layout_) {
        QByteArray content;
        zip.read(QString::fromUtf8(entry.name), content);
        parts_.push_back({entry.name, content});
    }
}

// One of 18 values is chosen uniformly. They are the 8-, 16- and 32-bit boundaries, the neighbours
// and double of the current value (with unsigned wrap, 0 - 1 is 0xFFFFFFFF), the file size, 600
// MiB and a random number. rng_() runs while the array is built, even when another value is
// picked, so each call uses up two random draws.
quint32 SpreadsheetMutator::interesting(quint32 current) {
    const quint32 values[] = {0u,          1u,          0x7Fu,       0x80u,      0xFFu,
                              0x7FFFu,     0x8000u,     0xFFFFu,     0x10000u,   0x7FFFFFFFu,
                              0x80000000u, 0xFFFFFFFFu, current + 1, current - 1, current * 2,
                              quint32(original_.size()), 600u * 1024 * 1024, quint32(rng_())};
    return values[pick(std::size(values))];
}

// An empty input is returned unchanged, described as "empty". Otherwise one of seven kinds of
// damage is picked with equal chance.
QByteArray SpreadsheetMutator::damage_bytes(QByteArray bytes, QString& what) {
    if (bytes.isEmpty()) {
        what = QStringLiteral("empty");
        return bytes;
    }
    const auto size = quint32(bytes.size());
    switch (pick(7)) {
    case 0: {
        const quint32 n = 1 + pick(8);
        // The positions are drawn independently, so two flips can hit the same bit and cancel each
        // other.
        for (quint32 i = 0; i < n; ++i) bytes[pick(size)] ^= char(1 << pick(8));
        what = QStringLiteral("%1 bits flipped").arg(n);
        break;
    }
    case 1: {
        const quint32 n = 1 + pick(4);
        const char values[] = {'\0', '\xFF', '\x7F', '\x80', '\x01', '<', '"'};
        for (quint32 i = 0; i < n; ++i) bytes[pick(size)] = values[pick(std::size(values))];
        what = QStringLiteral("%1 bytes overwritten").arg(n);
        break;
    }
    case 2: {
        const int width = pick(2) ? 4 : 2;
        const qsizetype at = pick(size);
        const quint32 value = interesting(get(bytes, at, width));
        put(bytes, at, width, value);
        what = QStringLiteral("%1-byte number at %2 = %3").arg(width).arg(at).arg(value);
        break;
    }
    case 3: {
        // The length runs from 0 to size - 1, so the copy is always shorter than the input and can
        // be empty.
        const quint32 length = pick(size);
        bytes.truncate(length);
        what = QStringLiteral("cut to %1 bytes").arg(length);
        break;
    }
    case 4: {
        // The insertion point runs from 0 to size, so the noise can be added after the last byte.
        const quint32 at = pick(size + 1), n = 1 + pick(64);
        QByteArray noise;
        for (quint32 i = 0; i < n; ++i) noise += char(rng_());
        bytes.insert(at, noise);
        what = QStringLiteral("%1 bytes inserted at %2").arg(n).arg(at);
        break;
    }
    case 5: {
        // The length is capped by the bytes left, so removal stays inside the data: with size 10
        // and at 9, n is 1.
        const quint32 at = pick(size), n = 1 + pick(std::min<quint32>(256, size - at));
        bytes.remove(at, n);
        what = QStringLiteral("%1 bytes removed at %2").arg(n).arg(at);
        break;
    }
    default: {
        const quint32 from = pick(size), n = 1 + pick(std::min<quint32>(256, size - from));
        // All copies go in at the same position, one after another, so the piece can appear up to
        // four times in a row.
        const quint32 to = pick(size + 1), times = 1 + pick(4);
        const QByteArray piece = bytes.mid(from, n);
        for (quint32 i = 0; i < times; ++i) bytes.insert(to, piece);
        what = QStringLiteral("%1 bytes from %2 copied %3 times to %4").arg(n).arg(from).arg(times).arg(to);
        break;
    }
    }
    return bytes;
}

// Called only when parts_ is non-empty, so layout_ has at least one entry to pick. Exactly one
// field of the original file is changed. The rest of the package, including its compressed data,
// stays intact, e.g. "local[0]+22 = 0".
QByteArray SpreadsheetMutator::damage_zip_field(QString& what) {
    QByteArray bytes = original_;
    struct Field {
        int offset, width;
    };
    const ZipEntryLayout& entry = layout_[pick(quint32(layout_.size()))];
    // The entry's position in layout_, worked out from its address, for the description.
    const int entry_index = int(&entry - layout_.data());
    qsizetype at = 0;
    int width = 4;
    switch (pick(3)) {
    case 0: {  // the entry's central directory record: method, sizes, name/extra/comment lengths, offset
        const Field fields[] = {{10, 2}, {20, 4}, {24, 4}, {28, 2}, {30, 2}, {32, 2}, {42, 4}};
        const Field f = fields[pick(std::size(fields))];
        at = entry.central_offset + f.offset;
        width = f.width;
        what = QStringLiteral("central[%1]+%2").arg(entry_index).arg(f.offset);
        break;
    }
    case 1: {  // its local header: method, sizes, name and extra lengths
        const Field fields[] = {{8, 2}, {18, 4}, {22, 4}, {26, 2}, {28, 2}};
        const Field f = fields[pick(std::size(fields))];
        at = entry.local_offset + f.offset;
        width = f.width;
        what = QStringLiteral("local[%1]+%2").arg(entry_index).arg(f.offset);
        break;
    }
    default: {  // the end record: entry counts, directory size and offset, comment length
        const Field fields[] = {{8, 2}, {10, 2}, {12, 4}, {16, 4}, {20, 2}};
        const Field f = fields[pick(std::size(fields))];
        at = zip_end_record(bytes) + f.offset;
        width = f.width;
        what = QStringLiteral("end+%1").arg(f.offset);
        break;
    }
    }
    const quint32 value = interesting(get(bytes, at, width));
    put(bytes, at, width, value);
    what += QStringLiteral(" = %1").arg(value);
    return bytes;
}

// Works on a copy of parts_, so each call damages undamaged parts. Kinds 3 and 4 both fall to byte
// damage, making it twice as likely as cutting, leaving out or number damage. The repacked package
// keeps a well-formed directory.
QByteArray SpreadsheetMutator::damage_part(QString& what) {
    std::vector<ZipPart> parts = parts_;
    const quint32 index = pick(quint32(parts.size()));
    QByteArray& content = parts[index].second;
    what = QString::fromUtf8(parts[index].first) + QStringLiteral(": ");
    const quint32 kind = pick(5);
    if (kind == 0) {
        const quint32 length = pick(quint32(content.size()) + 1);
        content.truncate(length);
        what += QStringLiteral("cut to %1 bytes").arg(length);
    } else if (kind == 1) {
        parts.erase(parts.begin() + index);
        what += QStringLiteral("left out");
    } else if (kind == 2) {
        // A number in the XML (a repeat, an index, a reference, a length) made absurd.
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        std::vector<std::pair<qsizetype, qsizetype>> runs;
        // The part is read as Latin-1, so each QString index is one byte, and the match offsets
        // can be used directly on `content`.
        for (auto it = digits.globalMatch(QString::fromLatin1(content)); it.hasNext();) {
            const auto m = it.next();
            runs.push_back({m.capturedStart(), m.capturedLength()});
        }
        const char* values[] = {"0", "-1", "1", "65535", "16384", "16385", "100001", "1048576",
                                "1048577", "2147483647", "2147483648", "4294967296", "99999999999"};
        // A part with no digits gets a number added at its end instead.
        if (runs.empty()) {
            content.append(values[pick(std::size(values))]);
            what += QStringLiteral("number appended");
        } else {
            const auto [at, length] = runs[pick(quint32(runs.size()))];
            const char* value = values[pick(std::size(values))];
            what += QStringLiteral("%1 at %2 = %3")
                        .arg(QString::fromLatin1(content.mid(at, length)))
                        .arg(at)
                        .arg(QString::fromLatin1(value));
            content.replace(at, length, value);
        }
    } else {
        QString how;
        content = damage_bytes(content, how);
        what += how;
    }
    return stored_zip(parts);
}

// Keeps 0 to all whole 512-byte sectors. A 2600-byte file has 5 whole sectors, so 0, 512, … or
// 2560 bytes are kept; any tail shorter than a sector is always dropped, and the copy can be
// empty.
QByteArray SpreadsheetMutator::damage_compound_file(QString& what) {
    // Cut at a sector boundary: whole sectors of the workbook stream missing.
    QByteArray bytes = original_;
    const quint32 sectors = quint32(bytes.size() / 512);
    const quint32 keep = pick(sectors + 1) * 512;
    bytes.truncate(keep);
    what = QStringLiteral("cut to %1 sectors").arg(keep / 512);
    return bytes;
}

// A non-zip original gets a sector cut one time in eight and byte damage otherwise. A zip original
// gets whole-file byte damage 3 times in 10, a directory field change 2 in 10 and part damage 5 in
// 10.
QByteArray SpreadsheetMutator::next(QString& what) {
    if (parts_.empty()) {
        // Not a zip package: a compound file (.xls) or anything else.
        if (pick(8) == 0) return damage_compound_file(what);
        return damage_bytes(original_, what);
    }
    const quint32 roll = pick(10);
    if (roll < 3) return damage_bytes(original_, what);
    if (roll < 5) return damage_zip_field(what);
    return damage_part(what);
}

}  // namespace korvelin::testing
