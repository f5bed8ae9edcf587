#pragma once
// The 8-bit texts of older .xls workbooks (sheet names, cell texts, number formats) are bytes in
// the code page the workbook's CODEPAGE record names: 936 for a Chinese workbook, 950 for Big5,
// 1252 for a western one and so on. One decoder serves a whole read: opening a converter for
// every text costs more than the texts themselves in a workbook of millions of short labels.
//
//   CodePageText texts(936, budget);
//   QString name;
//   if (!texts.decode(bytes, name)) error = unknown_code_page_text(texts.code_page());

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <vector>

namespace korvelin {

class ReadBudget;

class CodePageText {
public:
    // Reads ASCII texts only, with no converter.
    CodePageText() = default;
    // The converter made is charged to the budget; when it has run out, none is made and only
    // ASCII texts read.
    CodePageText(int code_page, ReadBudget& budget);

    int code_page() const { return code_page_; }
    // Whether the code page is one this program can decode.
    bool known() const { return known_; }

    // The text the bytes stand for. An unknown code page still reads a text of ASCII bytes, the
    // part every code page shares; a text with other bytes is false, rather than characters
    // made up. Not for use by two threads at once.
    bool decode(QByteArrayView bytes, QString& text) const;

private:
    int code_page_ = 1252;
    bool known_ = false;
    mutable QStringDecoder decoder_;
    mutable std::vector<QChar> buffer_;
};

// The reason given for a workbook written in a code page that cannot be decoded.
QString unknown_code_page_text(int code_page);

}  // namespace korvelin
