#pragma once
// The XML of one part of a spreadsheet package, parsed by expat as it is unpacked and handed to a
// reader's handler, with the bounds every part needs whatever the file claims:
//   - a document type declaration is refused at its start, before anything of it is kept:
//     spreadsheet parts never need one, and its entities would let kilobytes grow to gigabytes;
//   - only UTF-8 and UTF-16, the encodings these formats allow; another declared encoding is
//     refused;
//   - a piece the parser must hold whole (a tag with its attributes, a comment, an instruction,
//     a reference) may not grow past kSpreadsheetXmlPieceLimit, a tag may have at most
//     kSpreadsheetXmlAttributeLimit attributes, elements nest at most kSpreadsheetXmlDepthLimit
//     deep;
//   - every byte scanned (a piece cut by the end of a buffer is scanned again, and charged
//     again), every token and attribute, and every byte the parser allocates are charged to the
//     read's budget.
//
//   class Cells : public XmlPartHandler {
//       void start_element(std::string_view name, const XmlAttributes& a) override {
//           if (name == "c") ... a.value("r") ...
//       }
//       void end_element(std::string_view name) override { ... }
//       void characters(std::string_view text) override { ... }
//   };
//   Cells cells;
//   if (!parse_xml_part(zip, "xl/worksheets/sheet1.xml", cells, u"工作表内容已损坏"_s, error)) ...
//
// Names come without their prefix ("table-cell" for "table:table-cell"), texts in UTF-8, as the
// parser found them: a text may come in several pieces. The parser's own English goes to the log
// only; the reason is Chinese.

#include <QString>

#include <string_view>

#include "platform/spreadsheet/spreadsheet_limits.h"

namespace korvelin {

class ReadBudget;
class ZipPackage;
struct XmlParse;

// The name without its prefix.
std::string_view local_name(std::string_view name);
// How many UTF-16 units the UTF-8 text takes once converted (a damaged sequence never fewer).
qint64 utf16_units(std::string_view utf8);

// The attributes of a start tag, valid during the call that hands them over.
class XmlAttributes {
public:
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}

    // The value of the first attribute with that local name, whatever its prefix; empty when
    // there is none.
    std::string_view value(std::string_view local) const;
    bool has(std::string_view local) const;
    // f(local name, value, whether the name has a prefix) for each attribute, in order.
    template <typename F>
    void for_each(F f) const {
        for (const char** p = pairs_; *p; p += 2) {
            const std::string_view name(p[0]), local = local_name(name);
            f(local, std::string_view(p[1]), name.size() != local.size());
        }
    }

private:
    const char** pairs_;
};

class XmlPartHandler {
public:
    virtual ~XmlPartHandler() = default;
    virtual void start_element(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void end_element(std::string_view name) = 0;
    virtual void characters(std::string_view text) { (void)text; }

protected:
    // Charges the read's budget; when it has run out, the parse stops with its reason.
    bool charge(ReadAccount account, qint64 amount = 1);
    // Stops the parse; `reason` is what the operator reads.
    void refuse(const QString& reason);
    // Whether the parse goes on: false once refused, by the handler or by the bounds.
    bool going() const;

private:
    friend struct XmlParse;
    XmlParse* parse_ = nullptr;
};

// Parses the part `name` of the package with `handler`. True when the part is missing (a reader
// that needs it asks contains() first) or was read to its end; false with the reason in `error`
// when it is damaged (`damaged` with what was wrong when that can be said), over a bound, over
// the budget, or refused by the handler.
bool parse_xml_part(const ZipPackage& zip, const QString& name, XmlPartHandler& handler, const QString& damaged,
                    QString& error);

}  // namespace korvelin
