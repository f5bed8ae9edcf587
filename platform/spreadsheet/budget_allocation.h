#pragma once
// Allocation for the unpacker (zlib) and the XML parser (expat) charged to a read's budget, so
// that what those libraries keep for a file (windows, buffers, every distinct element and
// attribute name the parser records) is paid for like everything else. Past the budget an
// allocation fails, which both libraries report as running out of memory.
//
//   z_stream z{};  z.zalloc = budget_zalloc;  z.zfree = budget_zfree;  z.opaque = &budget;
//
//   XML_Parser p;
//   { ParserBudgetScope scope(budget); p = XML_ParserCreate_MM(nullptr, &kBudgetParserMemory, nullptr); }
//   { ParserBudgetScope scope(budget); XML_ParseBuffer(p, n, last); }
//
// The parser's allocation functions take no argument to say whose they are, so the budget in
// charge is the one of the innermost ParserBudgetScope of this thread.

#include <expat.h>
#include <zlib.h>

namespace korvelin {

class ReadBudget;

void* budget_zalloc(void* budget, unsigned items, unsigned size);
void budget_zfree(void* budget, void* address);

extern const XML_Memory_Handling_Suite kBudgetParserMemory;

class ParserBudgetScope {
public:
    explicit ParserBudgetScope(ReadBudget& budget);
    ~ParserBudgetScope();
    ParserBudgetScope(const ParserBudgetScope&) = delete;
    ParserBudgetScope& operator=(const ParserBudgetScope&) = delete;

private:
    ReadBudget* outer_;
};

}  // namespace korvelin
