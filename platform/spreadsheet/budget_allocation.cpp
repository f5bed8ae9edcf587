/*
 * Routes the allocations of zlib and expat through a ReadBudget. zlib passes the budget in its
 * opaque pointer. expat passes nothing, so the parser functions read a thread-local pointer that
 * ParserBudgetScope sets and later restores, which lets scopes nest. Each parser block keeps its
 * size in a 16-byte header ahead of the address handed out.
 */
#include "platform/spreadsheet/budget_allocation.h"

#include <cstdlib>
#include <cstring>

#include "platform/spreadsheet/read_budget.h"

namespace korvelin {

namespace {

// Null outside any scope, and then every parser allocation fails.
thread_local ReadBudget* parser_budget = nullptr;

// The parser grows its buffers with realloc: each block starts with its size, so that only the
// growth is charged.
constexpr size_t kHeader = 16;

void* parser_malloc(size_t size) {
    if (!parser_budget || !parser_budget->charge(ReadAccount::library_memory, qint64(size))) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    return block + kHeader;
}

void* parser_realloc(void* address, size_t size) {
    if (!address) return parser_malloc(size);
    auto* block = static_cast<unsigned char*>(address) - kHeader;
    size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    // Only growth is charged: going from 100 to 150 bytes charges 50, and shrinking charges
    // nothing.
    if (size > old && (!parser_budget || !parser_budget->charge(ReadAccount::library_memory, qint64(size - old))))
        return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    return grown + kHeader;
}

void parser_free(void* address) {
    if (address) std::free(static_cast<unsigned char*>(address) - kHeader);
}

}  // namespace

const XML_Memory_Handling_Suite kBudgetParserMemory = {parser_malloc, parser_realloc, parser_free};

ParserBudgetScope::ParserBudgetScope(ReadBudget& budget) : outer_(parser_budget) { parser_budget = &budget; }

ParserBudgetScope::~ParserBudgetScope() { parser_budget = outer_; }

void* budget_zalloc(void* budget, unsigned items, unsigned size) {
    // Multiplied in 64 bits so that two unsigned counts cannot wrap.
    const qint64 bytes = qint64(items) * qint64(size);
    if (!static_cast<ReadBudget*>(budget)->charge(ReadAccount::library_memory, bytes)) return Z_NULL;
    return std::malloc(size_t(bytes));
}

void budget_zfree(void*, void* address) { std::free(address); }

}  // namespace korvelin
