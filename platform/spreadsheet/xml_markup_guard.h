#pragma once
// Stands between a part's bytes and the XML parser and stops the bytes where the parser would
// otherwise hold too much at once: the parser keeps a whole text, tag, comment or processing
// instruction as one string (two bytes a character) before handing it on, so a part that is one
// 150 MB text would cost 300 MB. A piece longer than kSpreadsheetXmlPieceLimit, and any document
// type declaration (whose entity declarations the parser would keep too), end the bytes early;
// the parser then sees a cut document and tripped() tells why. Parts in UTF-16 are scanned by
// 16-bit units, whose bytes can look like markup. A tag with more than
// kSpreadsheetXmlAttributeLimit attributes is stopped too: the parser compares each attribute
// with every other of its tag.
//
//   XmlMarkupGuard guard(part);
//   QXmlStreamReader reader(&guard);

#include <QIODevice>

namespace korvelin {

class XmlMarkupGuard : public QIODevice {
public:
    enum class Trip { none, doctype, too_long, too_many_attributes };

    // `source` is open and outlives the guard.
    explicit XmlMarkupGuard(QIODevice* source);

    bool isSequential() const override { return true; }
    Trip tripped() const { return trip_; }

protected:
    qint64 readData(char* data, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class State { text, open, bang, tag, quoted, comment, cdata, instruction };

    enum class Encoding { unknown, bytes, utf16le, utf16be };

    // Scans one character (anything beyond ASCII as a letter); false when it trips the guard.
    bool scan(char c);
    void enter(State state);
    // How many of the n bytes read into data pass the guard.
    qint64 pass_bytes(const char* data, qint64 n);
    qint64 pass_utf16(const char* data, qint64 n);

    QIODevice* source_;
    Encoding encoding_ = Encoding::unknown;
    int held_ = -1;  // a UTF-16 unit's first byte, when a read ended between its two
    State state_ = State::text;
    char quote_ = 0;
    char last_ = 0, before_last_ = 0;  // of the current piece, to find where it ends
    qint64 run_ = 0;                   // bytes of the current piece
    int attributes_ = 0;               // of the current tag
    Trip trip_ = Trip::none;
};

}  // namespace korvelin
