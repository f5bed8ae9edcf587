#include "platform/spreadsheet/code_page_text.h"

#include <algorithm>

#include "platform/spreadsheet/read_budget.h"

namespace korvelin {

namespace {

// The converter's name for each code page number a workbook may give; nullptr for those it
// does not know (Johab, the Mac code pages of East Asia ...).
const char* converter_name(int code_page) {
    switch (code_page) {
    case 367: return "US-ASCII";
    case 437: return "ibm-437";
    case 720: return "ibm-720";
    case 737: return "ibm-737";
    case 775: return "ibm-775";
    case 850: return "ibm-850";
    case 852: return "ibm-852";
    case 855: return "ibm-855";
    case 857: return "ibm-857";
    case 858: return "ibm-858";
    case 860: return "ibm-860";
    case 861: return "ibm-861";
    case 862: return "ibm-862";
    case 863: return "ibm-863";
    case 864: return "ibm-864";
    case 865: return "ibm-865";
    case 866: return "ibm-866";
    case 869: return "ibm-869";
    case 874: return "windows-874";
    case 932: return "windows-932";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10029: return "x-mac-centraleurroman";
    case 10081: return "x-mac-turkish";
    case 32768: return "macintosh";     // the oldest workbooks' Apple Roman
    case 32769: return "windows-1252";  // and their western Windows code page
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

}  // namespace

CodePageText::CodePageText(int code_page, ReadBudget& budget) : code_page_(code_page) {
    const char* name = converter_name(code_page);
    if (name && budget.charge(ReadAccount::converters)) {
        // Stateless: a text cut inside a character does not carry its half into the next text.
        decoder_ = QStringDecoder(name, QStringConverter::Flag::Stateless);
        known_ = decoder_.isValid();
    }
}

bool CodePageText::decode(QByteArrayView bytes, QString& text) const {
    // Most texts, numbers and codes among them, are ASCII, which every code page here writes
    // the same way; they need no converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        text = QString::fromLatin1(bytes);
        return true;
    }
    if (!known_) {
        text.clear();
        return false;
    }
    // Through a buffer kept for the whole read, so that the text gets exactly the room it needs:
    // the converter's own result keeps room for more, which adds up over millions of cells.
    buffer_.resize(size_t(decoder_.requiredSpace(bytes.size())));
    const QChar* end = decoder_.appendToBuffer(buffer_.data(), bytes);
    text = QString(buffer_.data(), end - buffer_.data());
    return true;
}

QString unknown_code_page_text(int code_page) {
    return QStringLiteral("文件的文字编码（代码页%1）无法识别，无法读取").arg(code_page);
}

}  // namespace korvelin
