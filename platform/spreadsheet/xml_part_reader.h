#pragma once
// The XML of one part of a spreadsheet file, read with the guards every part needs whatever the
// file claims:
//   - a part that declares a document type is refused at the declaration: spreadsheet parts
//     never need one, and its entities would let a few kilobytes expand to gigabytes;
//   - elements nested deeper than kSpreadsheetXmlDepthLimit are refused, since the parser keeps
//     a record of every open element;
//   - no one text, tag or comment may be longer than kSpreadsheetXmlPieceLimit, since the
//     parser holds each whole (XmlMarkupGuard);
//   - the parts of one file may hold kSpreadsheetXmlTokenLimit tags, attributes, texts and
//     comments between them, since each costs the parser time however short it is, and no tag
//     more than kSpreadsheetXmlAttributeLimit attributes (XmlMarkupGuard);
//   - the part is read from a device (ZipPackage::open_part), a few kilobytes at a time.
//
//   XmlAllowance allowance;                                  // one for the whole file
//   const std::unique_ptr<QIODevice> part = zip.open_part(name);
//   XmlPartReader r(part.get(), allowance);
//   while (!r.atEnd()) { r.readNext(); ... r.name() ... r.element_text() ... }
//   if (r.hasError()) error = r.refusal(QStringLiteral("工作表内容已损坏"));
//
// Every token is read through this class (element_text, skip_element) so that the guards see
// each one. The parser's own English goes to the log only; refusal() is Chinese.

#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <QXmlStreamReader>

#include "platform/spreadsheet/spreadsheet_limits.h"
#include "platform/spreadsheet/xml_markup_guard.h"

namespace korvelin {

// What the parts of one file may still hold between them.
struct XmlAllowance {
    qint64 text = kSpreadsheetTextLimit;       // characters kept
    qint64 tokens = kSpreadsheetXmlTokenLimit;  // tags, attributes, texts and comments read
};

class XmlPartReader {
public:
    // `part` is open; it and `allowance` outlive the reader. Text taken through element_text or
    // take_text, and every token read, are counted against the allowance, which every part of
    // one file shares; past it the part is refused as too large.
    XmlPartReader(QIODevice* part, XmlAllowance& allowance);
    XmlPartReader(const XmlPartReader&) = delete;
    XmlPartReader& operator=(const XmlPartReader&) = delete;

    QXmlStreamReader::TokenType readNext();
    // The text of the current element up to its end. Without include_children an element inside
    // it is an error, as for QXmlStreamReader::readElementText.
    QString element_text(bool include_children = false);
    // The text of an element that is looked at rather than kept (a number, an index): not
    // counted, but one longer than any cell may hold refuses the part.
    QString element_value();
    // Counts characters the caller keeps from text(); false (and the part refused) past the
    // file's allowance.
    bool take_text(qint64 characters);
    // Returns characters counted earlier that the caller did not keep after all.
    void give_back_text(qint64 characters) { allowance_.text += characters; }
    // Reads past the end of the current element.
    void skip_element();

    bool atEnd() const { return reader_.atEnd(); }
    bool hasError() const { return reader_.hasError(); }
    bool isStartElement() const { return reader_.isStartElement(); }
    bool isEndElement() const { return reader_.isEndElement(); }
    bool isCharacters() const { return reader_.isCharacters(); }
    QStringView name() const { return reader_.name(); }
    QStringView text() const { return reader_.text(); }
    QXmlStreamAttributes attributes() const { return reader_.attributes(); }

    // Why the part was refused, for the operator: `damaged` ("工作表内容已损坏") with what was
    // wrong when that can be said, or that the file is too large. Writes the parser's own
    // description to the log.
    QString refusal(const QString& damaged) const;

private:
    enum class Refusal { none, doctype, depth, text, tokens };

    // The guard's reason, once it has stopped the bytes.
    void note_guard();

    QString text_up_to_end(bool include_children, bool counted);

    XmlMarkupGuard guard_;
    QXmlStreamReader reader_;
    XmlAllowance& allowance_;
    int depth_ = 0;
    Refusal refusal_ = Refusal::none;
};

}  // namespace korvelin
