/*
 * Reads an old binary spreadsheet file directly to add formula results that the book does not yet
 * hold. workbook_stream extracts the workbook stream from the compound file by following its
 * allocation chains. add_biff_formula_results first walks the global records for the sheet list
 * and the selected tab, then each worksheet's records for formula results and the text records
 * that follow them. Cells that already hold a value are left alone, and an unreadable file or
 * stream leaves the book untouched.
 */
#include "platform/biff_records.h"

#include <QFile>

#include <cstring>
#include <vector>

#include "platform/spreadsheet_book.h"
#include "platform/spreadsheet_limits.h"

namespace korvelin {

namespace {

// Reads little-endian values. Reads outside the buffer give all-ones, which callers treat as "no
// sector" or as refused, so a truncated file stops instead of reading past its end.
quint32 le32(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 4 > b.size()) return 0xffffffffu;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 2 > b.size()) return 0xffff;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Marks the end of a chain in the allocation tables.
constexpr quint32 kEndOfChain = 0xfffffffe;

// The one stream of a compound file that holds the workbook ("Workbook", or "Book" for older
// files); empty when the file is not a compound file or the stream cannot be followed.
QByteArray workbook_stream(const QByteArray& file) {
    static const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (file.size() < 512 || std::memcmp(file.constData(), magic, 8) != 0) return {};
    // The header field at byte 30 is the sector size as a power of two: 9 gives 512 bytes, 12
    // gives 4096; any other value is refused.
    const int shift = le16(file, 30);
    if (shift != 9 && shift != 12) return {};
    const qint64 sector = qint64(1) << shift;
    const qint64 mini_sector = qint64(1) << le16(file, 32);
    const quint32 cutoff = le32(file, 56);
    // The header takes the first sector-sized block, so with 512-byte sectors, sector 0 starts at
    // byte 512 and sector 3 at byte 2048.
    auto sector_offset = [&](quint32 n) { return (qint64(n) + 1) * sector; };

    // The allocation table, from the 109 entries in the header and the chain of further lists.
    std::vector<quint32> fat_sectors;
    for (int i = 0; i < 109; ++i) {
        const quint32 s = le32(file, 76 + 4 * i);
        // Values from 0xfffffffa upward are markers, not sector numbers.
        if (s < 0xfffffffa) fat_sectors.push_back(s);
    }
    quint32 difat = le32(file, 68);
    // The guard bounds the walk if the list links loop.
    for (int guard = 0; difat < 0xfffffffa && guard < 100000; ++guard) {
        const qint64 at = sector_offset(difat);
        // Each further list sector holds sector/4 - 1 entries and links to the next list in its
        // last four bytes: 127 entries for 512-byte sectors.
        for (qint64 i = 0; i < sector / 4 - 1; ++i) {
            const quint32 s = le32(file, at + 4 * i);
            if (s < 0xfffffffa) fat_sectors.push_back(s);
        }
        difat = le32(file, at + sector - 4);
    }
    std::vector<quint32> fat;
    for (quint32 s : fat_sectors) {
        const qint64 at = sector_offset(s);
        // A table sector lying past the end of the file makes the whole file unreadable.
        if (at + sector > file.size()) return {};
        for (qint64 i = 0; i < sector / 4; ++i) fat.push_back(le32(file, at + 4 * i));
    }
    auto read_chain = [&](quint32 start, const std::vector<quint32>& table, auto&& piece,
                          qint64 piece_size) {
        QByteArray out;
        quint32 n = start;
        // At most table.size() + 1 pieces are read, so a looping chain ends. A link outside the
        // table gives an empty result.
        for (size_t guard = 0; n != kEndOfChain && guard <= table.size(); ++guard) {
            if (n >= table.size()) return QByteArray();
            out += piece(n, piece_size);
            n = table[n];
        }
        return out;
    };
    auto file_piece = [&](quint32 n, qint64 size) { return file.mid(sector_offset(n), size); };
    const QByteArray directory = read_chain(le32(file, 48), fat, file_piece, sector);

    quint32 root_start = kEndOfChain;
    quint32 wanted_start = kEndOfChain, wanted_size = 0;
    bool found = false;
    // Directory entries are 128 bytes long. The name length at byte 64 counts bytes including the
    // terminator, so "Workbook" stored in 18 bytes gives 8 characters.
    for (qint64 at = 0; at + 128 <= directory.size(); at += 128) {
        const int name_bytes = le16(directory, at + 64);
        const QString name = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(directory.constData() + at),
            std::max(0, std::min(name_bytes, 64) / 2 - 1));
        const int type = static_cast<unsigned char>(directory[at + 66]);
        if (type == 5) root_start = le32(directory, at + 116);
        // found is set only by "Workbook", so a "Book" entry can be replaced by a later "Workbook"
        // entry, but not the other way round.
        if (type == 2 && !found && (name == u"Workbook" || name == u"Book")) {
            wanted_start = le32(directory, at + 116);
            wanted_size = le32(directory, at + 120);
            found = name == u"Workbook";
        }
    }
    if (wanted_start == kEndOfChain) return {};
    QByteArray stream;
    // Streams smaller than the cutoff live in the mini stream, which is the root entry's chain.
    // They are addressed in mini sectors through the mini table, whose chain starts at header byte
    // 60.
    if (wanted_size < cutoff) {
        const QByteArray mini_stream = read_chain(root_start, fat, file_piece, sector);
        const QByteArray mini_fat_bytes = read_chain(le32(file, 60), fat, file_piece, sector);
        std::vector<quint32> mini_fat;
        for (qint64 i = 0; i + 4 <= mini_fat_bytes.size(); i += 4) mini_fat.push_back(le32(mini_fat_bytes, i));
        auto mini_piece = [&](quint32 n, qint64 size) { return mini_stream.mid(qint64(n) * size, size); };
        stream = read_chain(wanted_start, mini_fat, mini_piece, mini_sector);
    } else {
        stream = read_chain(wanted_start, fat, file_piece, sector);
    }
    // Cuts off the padding of the last sector.
    return stream.left(wanted_size);
}

QString biff_string(const QByteArray& data, qint64 at, int chars) {
    // The first byte holds the flags: bit 0 set means two-byte characters, otherwise one byte
    // each. The count is clamped to the data that is left.
    const bool wide = (static_cast<unsigned char>(data.at(at)) & 1) != 0;
    ++at;
    if (wide) {
        const qint64 n = std::min<qint64>(chars, (data.size() - at) / 2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData() + at), n);
    }
    return QString::fromLatin1(data.constData() + at, std::min<qint64>(chars, data.size() - at));
}

}  // namespace

void add_biff_formula_results(const QString& path, SpreadsheetBook& book) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray stream = workbook_stream(f.readAll());
    if (stream.isEmpty()) return;

    // Worksheet positions in the stream, in sheet order, and the selected tab.
    std::vector<std::pair<quint32, bool>> sheets;  // BOF offset, is a worksheet
    // The selected tab counts every sheet entry, including those that are not worksheets.
    int selected_tab = 0;
    qint64 pos = 0;
    while (pos + 4 <= stream.size()) {
        const quint16 type = le16(stream, pos), len = le16(stream, pos + 2);
        const qint64 data = pos + 4;
        // Each sheet entry holds the stream offset of that sheet's records, with a zero byte at
        // offset 5 for a worksheet.
        if (type == 0x0085 && len >= 6)
            sheets.push_back({le32(stream, data), static_cast<unsigned char>(stream[data + 5]) == 0});
        else if (type == 0x003D && len >= 12)
            selected_tab = le16(stream, data + 10);
        else if (type == 0x000A)
            break;  // end of the workbook globals
        pos = data + len;
    }
    int worksheet = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (!sheets[i].second) continue;
        // book.sheets holds only worksheets, so its index advances only for worksheet entries,
        // while selected_tab is compared with the entry index i.
        if (int(i) == selected_tab && worksheet < int(book.sheets.size())) book.active_sheet = worksheet;
        if (worksheet >= int(book.sheets.size())) break;
        SpreadsheetSheet& sheet = book.sheets[size_t(worksheet++)];
        pos = sheets[i].first;
        int string_row = -1, string_column = -1;
        while (pos + 4 <= stream.size()) {
            const quint16 type = le16(stream, pos), len = le16(stream, pos + 2);
            const qint64 data = pos + 4;
            pos = data + len;
            // A record that runs past the end of the stream ends this sheet.
            if (pos > stream.size() || type == 0x000A) break;
            // A text record applies only directly after a formula whose result is text. Any other
            // record in between clears string_row.
            if (type == 0x0207 && string_row >= 0 && len >= 3) {
                // The text result of the formula just before.
                const int chars = le16(stream, data);
                sheet.cells[{string_row, string_column}].value = biff_string(stream, data + 2, chars);
                string_row = -1;
                continue;
            }
            string_row = -1;
            if (type != 0x0006 || len < 20) continue;
            const int row = le16(stream, data), column = le16(stream, data + 2);
            // Cells beyond the sheet limits are skipped.
            if (row >= kSheetRowLimit || column >= kSheetColumnLimit) continue;
            if (sheet.cell(row, column)) continue;  // freexl read a value there already
            QVariant value;
            // Bytes 12 and 13 set to all-ones mark a result that is not a number, whose kind is at
            // byte 6. Otherwise bytes 6 to 13 hold the double, copied with memcpy because the
            // offset need not be aligned.
            if (le16(stream, data + 12) == 0xffff) {
                const int kind = static_cast<unsigned char>(stream[data + 6]);
                if (kind == 0) {
                    string_row = row;
                    string_column = column;
                } else if (kind == 1) {
                    value = static_cast<unsigned char>(stream[data + 8]) != 0;
                }
                // 2: an error value, 3: an empty text: nothing to show.
            } else {
                double number;
                std::memcpy(&number, stream.constData() + data + 6, 8);
                value = number;
            }
            // A text result stores nothing here; the record that follows supplies it.
            if (value.isValid()) sheet.cells[{row, column}] = SpreadsheetCell{value, {}};
        }
    }
}

}  // namespace korvelin
