/*
 * Drives expat over one package part and forwards start, end and character events to an
 * XmlPartHandler, giving local names only. XmlParse ties together one parse's budget, handler and
 * expat parser; it is the user data of every callback, and the handler reaches it through parse_
 * to charge and to refuse. Each refusal stops expat and keeps the first reason, which refusal_text
 * turns into the error text. feed reads the part in 64 KiB buffers and charges the bytes parsed.
 * Parser memory is drawn inside ParserBudgetScope, so it is charged to the budget too.
 */
#include "platform/spreadsheet/xml_part_parser.h"

#include <QtDebug>

#include <expat.h>

#include <memory>

#include "platform/spreadsheet/budget_allocation.h"
#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/zip_package.h"

namespace korvelin {

std::string_view local_name(std::string_view name) {
    const size_t colon = name.find(':');
    // "x:sheet" gives "sheet"; a name without a colon is kept whole.
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

qint64 utf16_units(std::string_view utf8) {
    // One unit a character, two for those beyond the basic plane (four-byte sequences); a byte
    // that cannot start a sequence becomes a replacement character of its own.
    qint64 units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Continuation bytes add nothing and a lead byte from 0xF0 up adds one more: "é" (two
        // bytes) is 1 unit, and a four-byte character is 2.
        units += (b & 0xC0) != 0x80 ? 1 : 0;
        units += b >= 0xF0 ? 1 : 0;
    }
    return units;
}

std::string_view XmlAttributes::value(std::string_view local) const {
    // pairs_ alternates names and values and ends with a null, as expat passes them. The first
    // match wins, and an absent attribute reads as empty, just like an empty value; has() tells
    // the two apart.
    for (const char** p = pairs_; *p; p += 2)
        if (local_name(p[0]) == local) return p[1];
    return {};
}

bool XmlAttributes::has(std::string_view local) const {
    for (const char** p = pairs_; *p; p += 2)
        if (local_name(p[0]) == local) return true;
    return false;
}

struct XmlParse {
    enum class Refusal { none, doctype, encoding, depth, attributes, too_long, budget, handler };

    // The handler reaches the parse (to charge and to refuse) for as long as this lives.
    XmlParse(ReadBudget& b, XmlPartHandler& h) : budget(b), handler(h) { handler.parse_ = this; }
    ~XmlParse() { handler.parse_ = nullptr; }
    XmlParse(const XmlParse&) = delete;
    XmlParse& operator=(const XmlParse&) = delete;

    ReadBudget& budget;
    XmlPartHandler& handler;
    XML_Parser parser = nullptr;
    int depth = 0;
    Refusal refusal = Refusal::none;
    QString handler_reason;

    bool going() const { return refusal == Refusal::none; }
    void stop(Refusal why) {
        // Only the first reason is kept, but every stop still halts the parser.
        if (refusal == Refusal::none) refusal = why;
        XML_StopParser(parser, XML_FALSE);
    }
    bool charge(ReadAccount account, qint64 amount = 1) {
        if (budget.charge(account, amount)) return true;
        stop(Refusal::budget);
        return false;
    }
};

bool XmlPartHandler::charge(ReadAccount account, qint64 amount) { return parse_->charge(account, amount); }

void XmlPartHandler::refuse(const QString& reason) {
    // A reason given after another refusal is dropped, so the first cause is the one reported.
    if (parse_->going()) parse_->handler_reason = reason;
    parse_->stop(XmlParse::Refusal::handler);
}

bool XmlPartHandler::going() const { return parse_->going(); }

namespace {

XmlParse& parse_of(void* data) { return *static_cast<XmlParse*>(data); }

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    XmlParse& p = parse_of(data);
    if (!p.going()) return;
    qint64 count = 0;
    while (attributes[2 * count]) ++count;
    if (count > kSpreadsheetXmlAttributeLimit) return p.stop(XmlParse::Refusal::attributes);
    if (++p.depth > kSpreadsheetXmlDepthLimit) return p.stop(XmlParse::Refusal::depth);
    if (!p.charge(ReadAccount::xml_tokens) || !p.charge(ReadAccount::xml_attributes, count)) return;
    p.handler.start_element(local_name(name), XmlAttributes(attributes));
}

void XMLCALL on_end(void* data, const XML_Char* name) {
    XmlParse& p = parse_of(data);
    if (!p.going()) return;
    // Depth is lowered only while the parse is going; after a stop, events are ignored.
    --p.depth;
    if (p.charge(ReadAccount::xml_tokens)) p.handler.end_element(local_name(name));
}

// Every reference comes as a text of its own, so each is charged as a token.
void XMLCALL on_characters(void* data, const XML_Char* text, int length) {
    XmlParse& p = parse_of(data);
    if (p.going() && p.charge(ReadAccount::xml_tokens)) p.handler.characters(std::string_view(text, size_t(length)));
}

void XMLCALL on_comment(void* data, const XML_Char*) {
    XmlParse& p = parse_of(data);
    if (p.going()) p.charge(ReadAccount::xml_tokens);
}

void XMLCALL on_instruction(void* data, const XML_Char*, const XML_Char*) {
    XmlParse& p = parse_of(data);
    if (p.going()) p.charge(ReadAccount::xml_tokens);
}

bool allowed_encoding(std::string_view name) {
    for (const char* allowed : {"UTF-8", "UTF-16", "UTF-16LE", "UTF-16BE"}) {
        const std::string_view a(allowed);
        if (name.size() == a.size() &&
            std::equal(name.begin(), name.end(), a.begin(), [](char x, char y) { return (x & ~0x20) == (y & ~0x20); }))
            return true;
    }
    return false;
}

void XMLCALL on_declaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
    XmlParse& p = parse_of(data);
    if (!p.going()) return;
    if (encoding && !allowed_encoding(encoding)) return p.stop(XmlParse::Refusal::encoding);
    // A declaration without an encoding is accepted.
    p.charge(ReadAccount::xml_tokens);
}

// Called when the declaration's name is read, before its internal subset.
void XMLCALL on_document_type(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    // Stops even after another refusal, so no internal subset is read.
    parse_of(data).stop(XmlParse::Refusal::doctype);
}

QString refusal_text(const XmlParse& p, const QString& damaged) {
    switch (p.refusal) {
    case XmlParse::Refusal::doctype:
        return damaged + QStringLiteral("（含有文档类型声明）");
    case XmlParse::Refusal::encoding:
        return QStringLiteral("文件使用了不支持的文字编码，无法读取");
    case XmlParse::Refusal::depth:
        return damaged + QStringLiteral("（元素嵌套超过%1层）").arg(kSpreadsheetXmlDepthLimit);
    case XmlParse::Refusal::attributes:
        return QStringLiteral("文件内容过多，无法读取");
    case XmlParse::Refusal::too_long:
        return QStringLiteral("文件过大，内存不足");
    case XmlParse::Refusal::budget:
        return p.budget.refusal();
    case XmlParse::Refusal::handler:
        return p.handler_reason;
    case XmlParse::Refusal::none:
        break;
    }
    switch (XML_GetErrorCode(p.parser)) {
    case XML_ERROR_NO_MEMORY:
        // When the budget allocator refused the memory, the budget's own reason is reported.
        return p.budget.exhausted() ? p.budget.refusal() : QStringLiteral("文件过大，内存不足");
    case XML_ERROR_UNKNOWN_ENCODING:
    case XML_ERROR_INCORRECT_ENCODING:
        return QStringLiteral("文件使用了不支持的文字编码，无法读取");
    default:
        // The expat message goes to the log only; the user sees the caller's "damaged" text.
        qWarning().noquote() << "spreadsheet part refused at line" << XML_GetCurrentLineNumber(p.parser) << ":"
                             << XML_ErrorString(XML_GetErrorCode(p.parser));
        return damaged;
    }
}

// Feeds the part to the parser a buffer at a time; false with the reason.
bool feed(ZipPart& part, XmlParse& p, const QString& damaged, QString& error) {
    constexpr int kBuffer = 64 * 1024;
    qint64 fed = 0, pending = 0;
    for (;;) {
        // The scope covers both buffer allocation and parsing, so expat's allocations are charged.
        const ParserBudgetScope scope(p.budget);
        void* buffer = XML_GetBuffer(p.parser, kBuffer);
        if (!buffer) {
            error = refusal_text(p, damaged);
            return false;
        }
        const qint64 n = part.read(static_cast<char*>(buffer), kBuffer);
        if (n < 0) {
            error = part.failure();
            return false;
        }
        // The parser scans again the piece a buffer's end cut, from its start.
        if (!p.budget.charge(ReadAccount::parsed_bytes, n + pending)) {
            error = p.budget.refusal();
            return false;
        }
        // A read of zero bytes marks the final buffer, which lets expat report a cut document.
        if (XML_ParseBuffer(p.parser, int(n), n == 0) != XML_STATUS_OK) {
            error = refusal_text(p, damaged);
            return false;
        }
        if (n == 0) return true;
        fed += n;
        pending = fed - XML_GetCurrentByteIndex(p.parser);
        // An unfinished piece above the limit refuses the part, since the parser would keep all of
        // it.
        if (pending > kSpreadsheetXmlPieceLimit) {
            p.refusal = XmlParse::Refusal::too_long;
            error = refusal_text(p, damaged);
            return false;
        }
    }
}

}  // namespace

bool parse_xml_part(const ZipPackage& zip, const QString& name, XmlPartHandler& handler, const QString& damaged,
                    QString& error) {
    ReadBudget& budget = zip.budget();
    const std::unique_ptr<ZipPart> part = zip.open_part(name);
    if (!part) {
        // A missing part reads as empty and succeeds, unless it could not be opened because the
        // budget ran out.
        if (!budget.exhausted()) return true;
        error = budget.refusal();
        return false;
    }
    XmlParse p(budget, handler);
    {
        const ParserBudgetScope scope(budget);
        // The parser is created inside a scope so its memory is drawn from the budget.
        p.parser = XML_ParserCreate_MM(nullptr, &kBudgetParserMemory, nullptr);
    }
    if (!p.parser) {
        error = budget.exhausted() ? budget.refusal() : QStringLiteral("文件过大，内存不足");
        return false;
    }
    XML_SetUserData(p.parser, &p);
    XML_SetElementHandler(p.parser, on_start, on_end);
    XML_SetCharacterDataHandler(p.parser, on_characters);
    XML_SetCommentHandler(p.parser, on_comment);
    XML_SetProcessingInstructionHandler(p.parser, on_instruction);
    XML_SetXmlDeclHandler(p.parser, on_declaration);
    XML_SetStartDoctypeDeclHandler(p.parser, on_document_type);
    const bool ok = feed(*part, p, damaged, error);
    // The parser's memory came through the budget allocator, so it is released inside a scope too.
    const ParserBudgetScope scope(budget);
    XML_ParserFree(p.parser);
    return ok;
}

}  // namespace korvelin
