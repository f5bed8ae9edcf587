/*
 * Splits a workbook stream into records and reads their bodies. BiffRecordReader checks each
 * 4-byte header (type, then body length) against the end before handing out a view of the body,
 * and charges one unit of the records account per call that reaches the budget. take_continues
 * gathers the CONTINUE bodies that follow a record, and a BiffBodyReader then reads them as one
 * sequence of pieces. Failures stick: once damaged_ or failed_ is set, every later read returns
 * false.
 */
#include "platform/spreadsheet/biff_records.h"

#include <algorithm>

#include "platform/spreadsheet/little_endian.h"
#include "platform/spreadsheet/read_budget.h"

namespace korvelin {

BiffRecordReader::BiffRecordReader(QByteArrayView stream, qint64 from, qint64 end, ReadBudget& budget)
    : stream_(stream), pos_(from), end_(std::min(end, qint64(stream.size()))), budget_(budget) {
    // A start before 0 or past the clamped end leaves the reader empty and damaged, so no read
    // happens outside the stream.
    if (pos_ < 0 || pos_ > end_) {
        pos_ = end_;
        damaged_ = true;
    }
}

bool BiffRecordReader::next(BiffRecord& record) {
    if (damaged_ || pos_ >= end_ || !budget_.charge(ReadAccount::records)) return false;
    if (end_ - pos_ < 4) {
        damaged_ = true;
        return false;
    }
    const quint16 length = le16(stream_.data() + pos_ + 2);
    // Compared as end_ - pos_ - 4 so that no sum is formed past end_; with 10 bytes left and a
    // length of 8, the record needs 12, and the reader turns damaged.
    if (end_ - pos_ - 4 < length) {
        damaged_ = true;
        return false;
    }
    record.type = le16(stream_.data() + pos_);
    record.offset = pos_;
    record.body = stream_.sliced(pos_ + 4, length);
    pos_ += 4 + length;
    return true;
}

quint16 BiffRecordReader::peek_type() const {
    if (damaged_ || end_ - pos_ < 4) return 0;
    return le16(stream_.data() + pos_);
}

void BiffRecordReader::take_continues(std::vector<QByteArrayView>& bodies) {
    // Stops at the first record that is not CONTINUE and leaves it for next(); a damaged or
    // unbudgeted CONTINUE also ends the loop.
    BiffRecord r;
    while (peek_type() == biff::kContinue && next(r)) bodies.push_back(r.body);
}

bool BiffBodyReader::ensure_piece() {
    // Passes over used-up and empty pieces, so a true result means pos_ indexes a real byte of the
    // current piece.
    while (piece_ < pieces_.size() && pos_ >= pieces_[piece_].size()) {
        ++piece_;
        pos_ = 0;
    }
    return piece_ < pieces_.size();
}

bool BiffBodyReader::u8(quint8& v) {
    if (failed_ || !ensure_piece()) {
        failed_ = true;
        return false;
    }
    v = quint8(pieces_[piece_][pos_++]);
    return true;
}

bool BiffBodyReader::u16(quint16& v) {
    quint8 a = 0, b = 0;
    if (!u8(a) || !u8(b)) return false;
    // Low byte first: bytes 0x34 then 0x12 give 0x1234, even when the two bytes lie in different
    // pieces.
    v = quint16(a | b << 8);
    return true;
}

bool BiffBodyReader::u32(quint32& v) {
    quint16 a = 0, b = 0;
    if (!u16(a) || !u16(b)) return false;
    v = quint32(a) | quint32(b) << 16;
    return true;
}

bool BiffBodyReader::skip(qint64 bytes) {
    while (bytes > 0) {
        if (failed_ || !ensure_piece()) {
            failed_ = true;
            return false;
        }
        // Moves at most to the end of the current piece per pass, so a skip crosses pieces one at
        // a time.
        const qint64 n = std::min(bytes, pieces_[piece_].size() - pos_);
        pos_ += n;
        bytes -= n;
    }
    return !failed_;
}

bool BiffBodyReader::at_end() const {
    // True only when no bytes remain after pos_ in the current piece and every later piece is
    // empty.
    for (size_t p = piece_; p < pieces_.size(); ++p)
        if ((p == piece_ ? pieces_[p].size() - pos_ : pieces_[p].size()) > 0) return false;
    return true;
}

bool BiffBodyReader::characters(int count, bool wide, QString& text) {
    text = QString(count, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    int done = 0;
    while (done < count) {
        if (failed_ || piece_ >= pieces_.size()) {
            failed_ = true;
            return false;
        }
        if (pos_ >= pieces_[piece_].size()) {
            // The characters go on in the next piece, after an option byte of their own.
            do {
                if (++piece_ >= pieces_.size()) {
                    failed_ = true;
                    return false;
                }
            } while (pieces_[piece_].isEmpty());
            // Only the low bit of the new piece's option byte matters; pos_ 1 starts just past it.
            wide = (quint8(pieces_[piece_][0]) & 1) != 0;
            pos_ = 1;
            continue;
        }
        const QByteArrayView piece = pieces_[piece_];
        const qint64 available = piece.size() - pos_;
        // n counts whole characters: with 5 bytes left and wide, 2 are read and 1 byte stays, so
        // the next pass finds n == 0.
        const int n = int(std::min<qint64>(count - done, wide ? available / 2 : available));
        if (n == 0) {  // half a 16-bit character
            failed_ = true;
            return false;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(piece.data() + pos_);
        for (int i = 0; i < n; ++i)
            out[done + i] = wide ? char16_t(p[2 * i] | p[2 * i + 1] << 8) : char16_t(p[i]);
        pos_ += wide ? 2 * n : n;
        done += n;
    }
    return true;
}

bool BiffBodyReader::bytes(int count, QByteArray& out) {
    out.clear();
    out.reserve(count);
    while (out.size() < count) {
        if (failed_ || !ensure_piece()) {
            failed_ = true;
            return false;
        }
        const qint64 n = std::min<qint64>(count - out.size(), pieces_[piece_].size() - pos_);
        out.append(pieces_[piece_].sliced(pos_, n));
        pos_ += n;
    }
    return true;
}

bool BiffBodyReader::unicode_string(QString& text) {
    quint16 count = 0;
    quint8 options = 0;
    return u16(count) && u8(options) && characters(count, options & 1, text);
}

bool BiffBodyReader::short_unicode_string(QString& text) {
    quint8 count = 0, options = 0;
    return u8(count) && u8(options) && characters(count, options & 1, text);
}

bool BiffBodyReader::rich_unicode_string(QString& text) {
    quint16 count = 0, runs = 0;
    quint8 options = 0;
    quint32 phonetic_bytes = 0;
    if (!u16(count) || !u8(options)) return false;
    // The run count and phonetic size come before the characters, while their data comes after and
    // is skipped at 4 bytes per run.
    if ((options & 0x08) && !u16(runs)) return false;
    if ((options & 0x04) && !u32(phonetic_bytes)) return false;
    return characters(count, options & 1, text) && skip(qint64(runs) * 4) && skip(phonetic_bytes);
}

}  // namespace korvelin
