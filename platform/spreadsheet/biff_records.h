#pragma once
// The record layer of a binary .xls workbook stream: records one after another (type, length,
// body), bodies continued in CONTINUE records, and the string forms stored in them. Every read
// is checked against the bytes at hand; a read that would pass the end fails and says so, which
// the workbook reader turns into a refusal of the file.
//
//   BiffRecordReader records(stream, sheet_offset, sheet_end);
//   BiffRecord r;
//   while (records.next(r)) { ... r.type, r.body ... }
//   if (records.damaged()) ...

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace korvelin {

namespace biff {
inline constexpr quint16 kFormula = 0x0006;
inline constexpr quint16 kEof = 0x000A;
inline constexpr quint16 kDateMode = 0x0022;
inline constexpr quint16 kFilePass = 0x002F;
inline constexpr quint16 kContinue = 0x003C;
inline constexpr quint16 kWindow1 = 0x003D;
inline constexpr quint16 kCodePage = 0x0042;
inline constexpr quint16 kBoundSheet = 0x0085;
inline constexpr quint16 kMulRk = 0x00BD;
inline constexpr quint16 kRString = 0x00D6;
inline constexpr quint16 kXf = 0x00E0;
inline constexpr quint16 kSst = 0x00FC;
inline constexpr quint16 kLabelSst = 0x00FD;
inline constexpr quint16 kNumber = 0x0203;
inline constexpr quint16 kLabel = 0x0204;
inline constexpr quint16 kBoolErr = 0x0205;
inline constexpr quint16 kString = 0x0207;
inline constexpr quint16 kArray = 0x0221;
inline constexpr quint16 kTable = 0x0236;
inline constexpr quint16 kRk = 0x027E;
inline constexpr quint16 kFormat = 0x041E;
inline constexpr quint16 kSharedFormula = 0x04BC;
inline constexpr quint16 kBof = 0x0809;
}  // namespace biff

struct BiffRecord {
    quint16 type = 0;
    QByteArrayView body;
    qint64 offset = 0;  // of the record's header in the stream
};

class ReadBudget;

// Walks the records of stream[from, end), each charged to the read's budget.
class BiffRecordReader {
public:
    BiffRecordReader(QByteArrayView stream, qint64 from, qint64 end, ReadBudget& budget);

    // The next record; false at the end, when the budget has run out, or when the record's
    // length runs past the end (damaged() is then true).
    bool next(BiffRecord& record);
    // The type of the record next() would give; 0 when there is none.
    quint16 peek_type() const;
    // The bodies of the CONTINUE records that follow, taken as the rest of the record just read.
    void take_continues(std::vector<QByteArrayView>& bodies);
    bool damaged() const { return damaged_; }

private:
    QByteArrayView stream_;
    qint64 pos_, end_;
    ReadBudget& budget_;
    bool damaged_ = false;
};

// Reads one record body, or a body with its continuations, front to back. Any read past the end
// returns false and leaves the reader failed.
class BiffBodyReader {
public:
    explicit BiffBodyReader(QByteArrayView body) : pieces_{body} {}
    explicit BiffBodyReader(std::vector<QByteArrayView> pieces) : pieces_(std::move(pieces)) {}

    bool u8(quint8& v);
    bool u16(quint16& v);
    bool u32(quint32& v);
    bool skip(qint64 bytes);
    bool at_end() const;

    // `count` characters, 16-bit when `wide`, else 8-bit (the low bytes of UTF-16). When the
    // characters go on in the next piece, that piece begins with a new option byte, whose low
    // bit says whether they continue 16-bit.
    bool characters(int count, bool wide, QString& text);
    // `count` bytes of an 8-bit code page text (older workbooks), kept as they are.
    bool bytes(int count, QByteArray& out);

    // The string forms: 16-bit length, option byte, characters (cell labels, formula texts,
    // number formats); 8-bit length, option byte, characters (sheet names); and the shared-string
    // form with rich-text runs and phonetic data, both skipped by their counts.
    bool unicode_string(QString& text);
    bool short_unicode_string(QString& text);
    bool rich_unicode_string(QString& text);

private:
    bool ensure_piece();

    std::vector<QByteArrayView> pieces_;
    size_t piece_ = 0;
    qint64 pos_ = 0;
    bool failed_ = false;
};

}  // namespace korvelin
