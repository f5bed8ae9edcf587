/*
 * Wraps QXmlStreamReader so that every token of a part passes readNext, which charges the
 * file-wide XmlAllowance, tracks depth and refuses a document type declaration. Bytes arrive
 * through XmlMarkupGuard, whose trips note_guard maps to a Refusal. The first reason recorded
 * decides what refusal() tells the operator.
 */
#include "platform/spreadsheet/xml_part_reader.h"

#include <QtDebug>

#include "platform/spreadsheet/spreadsheet_limits.h"

namespace korvelin {

// guard_ is declared before reader_, so it is built first and the reader is handed a working
// device; swapping the two members would break that.
XmlPartReader::XmlPartReader(QIODevice* part, XmlAllowance& allowance)
    : guard_(part), reader_(&guard_), allowance_(allowance) {
    // Elements and attributes are told apart by their local names (and prefixes) alone; resolving
    // every namespace costs a fifth of the reading time of a large sheet.
    reader_.setNamespaceProcessing(false);
}

void XmlPartReader::note_guard() {
    if (refusal_ != Refusal::none) return;
    if (guard_.tripped() == XmlMarkupGuard::Trip::doctype) refusal_ = Refusal::doctype;
    else if (guard_.tripped() == XmlMarkupGuard::Trip::too_long) refusal_ = Refusal::text;
    else if (guard_.tripped() == XmlMarkupGuard::Trip::too_many_attributes) refusal_ = Refusal::tokens;
}

QXmlStreamReader::TokenType XmlPartReader::readNext() {
    const QXmlStreamReader::TokenType token = reader_.readNext();
    if (reader_.hasError()) note_guard();
    // Each attribute of a tag costs the parser about twice what a tag does.
    allowance_.tokens -= token == QXmlStreamReader::StartElement ? 1 + 2 * reader_.attributes().size() : 1;
    // The charge comes first: a tag with 3 attributes costs 7 even if it is then refused for
    // depth, and a declaration that also overruns the allowance is reported as too much markup.
    if (allowance_.tokens < 0) {
        refusal_ = Refusal::tokens;
        reader_.raiseError(QStringLiteral("more markup than the file may hold"));
        return QXmlStreamReader::Invalid;
    }
    switch (token) {
    case QXmlStreamReader::DTD:
        refusal_ = Refusal::doctype;
        reader_.raiseError(QStringLiteral("document type declaration"));
        return QXmlStreamReader::Invalid;
    case QXmlStreamReader::StartElement:
        // Only the element that would open one level past the limit is refused; EndElement undoes
        // the count, so siblings never add up.
        if (++depth_ > kSpreadsheetXmlDepthLimit) {
            refusal_ = Refusal::depth;
            reader_.raiseError(QStringLiteral("elements nested too deep"));
            return QXmlStreamReader::Invalid;
        }
        break;
    case QXmlStreamReader::EndElement:
        --depth_;
        break;
    default:
        break;
    }
    return token;
}

QString XmlPartReader::element_text(bool include_children) { return text_up_to_end(include_children, true); }

QString XmlPartReader::element_value() { return text_up_to_end(false, false); }

QString XmlPartReader::text_up_to_end(bool include_children, bool counted) {
    QString text;
    // 1 stands for the element whose start was just read; its own end tag brings the count to 0.
    int open = 1;
    while (!reader_.atEnd()) {
        switch (readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            // Kept text is charged to the file's allowance; a looked-at value is only held to one
            // cell's length, counting what was gathered plus the new piece.
            if (counted ? !take_text(reader_.text().size())
                        : text.size() + reader_.text().size() > kSpreadsheetCellTextLimit) {
                refusal_ = Refusal::text;
                reader_.raiseError(QStringLiteral("more text than the file may hold"));
                // The text gathered so far comes back; after the raised error the reader reports
                // atEnd, so callers check hasError.
                return text;
            }
            text += reader_.text();
            break;
        case QXmlStreamReader::StartElement:
            if (!include_children) {
                reader_.raiseError(QStringLiteral("Expected character data."));
                return text;
            }
            ++open;
            break;
        case QXmlStreamReader::EndElement:
            if (--open == 0) return text;
            break;
        default:
            break;
        }
    }
    return text;
}

bool XmlPartReader::take_text(qint64 characters) {
    if (characters > allowance_.text) {
        refusal_ = Refusal::text;
        reader_.raiseError(QStringLiteral("more text than the file may hold"));
        return false;
    }
    allowance_.text -= characters;
    return true;
}

void XmlPartReader::skip_element() {
    int open = 1;
    while (!reader_.atEnd()) {
        const QXmlStreamReader::TokenType token = readNext();
        if (token == QXmlStreamReader::StartElement) ++open;
        else if (token == QXmlStreamReader::EndElement && --open == 0) return;
    }
}

QString XmlPartReader::refusal(const QString& damaged) const {
    qWarning().noquote() << "spreadsheet part refused at line" << reader_.lineNumber() << ":"
                         << reader_.errorString();
    switch (refusal_) {
    case Refusal::doctype:
        return damaged + QStringLiteral("（含有文档类型声明）");
    case Refusal::depth:
        return damaged + QStringLiteral("（元素嵌套超过%1层）").arg(kSpreadsheetXmlDepthLimit);
    case Refusal::text:
        return QStringLiteral("文件过大，内存不足");
    case Refusal::tokens:
        return QStringLiteral("文件内容过多，无法读取");
    case Refusal::none:
        break;
    }
    return damaged;
}

}  // namespace korvelin
