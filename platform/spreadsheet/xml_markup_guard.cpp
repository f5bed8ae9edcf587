#include "platform/spreadsheet/xml_markup_guard.h"

#include <cstring>

#include "platform/spreadsheet/spreadsheet_limits.h"

namespace korvelin {

XmlMarkupGuard::XmlMarkupGuard(QIODevice* source) : source_(source) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void XmlMarkupGuard::enter(State state) {
    state_ = state;
    run_ = 0;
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
            state_ = State::quoted;
        } else if (c == '>') {
            enter(State::text);
        }
        break;
    case State::quoted:
        if (c == quote_) state_ = State::tag;
        break;
    case State::comment:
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
    if (++run_ > kSpreadsheetXmlPieceLimit) {
        trip_ = Trip::too_long;
        return false;
    }
    return true;
}

qint64 XmlMarkupGuard::readData(char* data, qint64 max) {
    if (trip_ != Trip::none) return -1;
    const qint64 n = source_->read(data, max);
    for (qint64 i = 0; i < n; ++i) {
        if (state_ == State::text || state_ == State::quoted) {
            // Most of a part is texts and attribute values: skip to the byte that ends them.
            const char end = state_ == State::text ? '<' : quote_;
            const void* found = std::memchr(data + i, end, size_t(n - i));
            const qint64 skipped = found ? static_cast<const char*>(found) - (data + i) : n - i;
            run_ += skipped;
            if (run_ > kSpreadsheetXmlPieceLimit) {
                trip_ = Trip::too_long;
                return i;
            }
            i += skipped;
            if (i == n) break;
        }
        if (!scan(data[i])) return i;
    }
    return n;
}

}  // namespace korvelin
