/*
 * Filters a part's bytes on their way to the XML parser. On the first read, readData settles the
 * encoding. It then runs each character through a small state machine (scan and enter) that tracks
 * text, tags, quoted values, comments, CDATA and processing instructions. It hands on only the
 * bytes before the point where a piece grows too long, a tag has too many '=' signs, or "<!D"
 * begins. After a trip every read returns -1.
 */
#include "platform/spreadsheet/xml_markup_guard.h"

#include <algorithm>
#include <cstring>

#include "platform/spreadsheet/spreadsheet_limits.h"

namespace korvelin {

XmlMarkupGuard::XmlMarkupGuard(QIODevice* source) : source_(source) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void XmlMarkupGuard::enter(State state) {
    state_ = state;
    // Each new piece starts its length, attribute count and last two characters afresh.
    run_ = 0;
    attributes_ = 0;
    last_ = before_last_ = 0;
}

bool XmlMarkupGuard::scan(char c) {
    switch (state_) {
    case State::text:
        if (c == '<') enter(State::open);
        break;
    case State::open:
        if (c == '!') enter(State::bang);
        else if (c == '?') enter(State::instruction);
        else if (c == '>') enter(State::text);
        else enter(State::tag);
        break;
    case State::bang:
        if (c == '-') enter(State::comment);
        else if (c == '[') enter(State::cdata);
        else if (c == 'D' || c == 'd') {
            trip_ = Trip::doctype;
            return false;
        } else if (c == '>') enter(State::text);
        else enter(State::tag);
        break;
    case State::tag:
        if (c == '"' || c == '\'') {
            quote_ = c;
            // The state is set directly rather than through enter, so the tag's length and
            // attribute count carry on through the quoted value.
            state_ = State::quoted;
        } else if (c == '>') {
            enter(State::text);
        } else if (c == '=' && ++attributes_ > kSpreadsheetXmlAttributeLimit) {
            trip_ = Trip::too_many_attributes;
            return false;
        }
        break;
    case State::quoted:
        if (c == quote_) state_ = State::tag;
        break;
    case State::comment:
        // A comment ends at "-->" and CDATA at "]]>", found through the two characters seen before
        // the '>'.
        if (c == '>' && last_ == '-' && before_last_ == '-') enter(State::text);
        break;
    case State::cdata:
        if (c == '>' && last_ == ']' && before_last_ == ']') enter(State::text);
        break;
    case State::instruction:
        if (c == '>' && last_ == '?') enter(State::text);
        break;
    }
    before_last_ = last_;
    last_ = c;
    // run_ counts every character of the current piece, the one that closes it included.
    if (++run_ > kSpreadsheetXmlPieceLimit) {
        trip_ = Trip::too_long;
        return false;
    }
    return true;
}

qint64 XmlMarkupGuard::readData(char* data, qint64 max) {
    if (trip_ != Trip::none) return -1;
    const qint64 n = source_->read(data, max);
    if (n <= 0) return n;
    if (encoding_ == Encoding::unknown) {
        const auto b0 = quint8(data[0]), b1 = n > 1 ? quint8(data[1]) : quint8(1);
        // A byte-order mark, or '<' next to a zero byte, selects UTF-16. Only the first read
        // decides; a one-byte first read uses 1 for the second byte, so it can only be taken as
        // bytes.
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '<' && b1 == 0)) encoding_ = Encoding::utf16le;
        else if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '<')) encoding_ = Encoding::utf16be;
        else encoding_ = Encoding::bytes;
    }
    return encoding_ == Encoding::bytes ? pass_bytes(data, n) : pass_utf16(data, n);
}

qint64 XmlMarkupGuard::pass_bytes(const char* data, qint64 n) {
    for (qint64 i = 0; i < n; ++i) {
        if (state_ == State::text || state_ == State::quoted) {
            // Most of a part is texts and attribute values: skip to the byte that ends them.
            const char end = state_ == State::text ? '<' : quote_;
            // Jumps over a text or quoted value to its closing byte, still counting the skipped
            // bytes into the piece's length.
            const void* found = std::memchr(data + i, end, size_t(n - i));
            const qint64 skipped = found ? static_cast<const char*>(found) - (data + i) : n - i;
            run_ += skipped;
            if (run_ > kSpreadsheetXmlPieceLimit) {
                trip_ = Trip::too_long;
                // Returning i passes only the bytes before the piece went over the limit.
                return i;
            }
            i += skipped;
            if (i == n) break;
        }
        if (!scan(data[i])) return i;
    }
    return n;
}

qint64 XmlMarkupGuard::pass_utf16(const char* data, qint64 n) {
    for (qint64 i = 0; i < n; ++i) {
        if (held_ < 0) {
            // An odd byte at the end of a read is held until the next read completes its unit.
            held_ = quint8(data[i]);
            continue;
        }
        const auto second = quint8(data[i]);
        const quint16 unit = encoding_ == Encoding::utf16le ? quint16(held_ | second << 8) : quint16(held_ << 8 | second);
        held_ = -1;
        // A unit beyond ASCII scans as a letter, so its bytes never look like markup. A trip
        // returns the bytes before the unit's first byte, or 0 when that byte came in an earlier
        // read.
        if (!scan(unit < 0x80 ? char(unit) : 'a')) return std::max<qint64>(i - 1, 0);
    }
    return n;
}

}  // namespace korvelin
