#pragma once
// The UTF-8 text of a record set's field, made once per distinct stored value, for a reader that
// walks one column through many rows: a list of 100 000 records holds few distinct products,
// operators, bags, prices and amounts. A column of mostly distinct values (a time, an id) stops
// being looked up once that shows. Stored texts are told apart by the storage the record set
// keeps for each distinct text, so a cache must not outlive the rows it was filled from.
//
//   std::vector<FieldTextCache> texts(columns);       // one per column, for one pass
//   for (; !rs.at_end(); rs.move_next()) cell = texts[c].utf8_field(rs, c);

#include <QtGlobal>

#include <cstddef>
#include <string>
#include <unordered_map>

class QVariant;

namespace korvelin {

class RecordSet;

class FieldTextCache {
public:
    // utf8_text(records.field(number)) of the current row.
    std::string utf8_field(const RecordSet& records, int number);

private:
    static constexpr std::size_t kMostTexts = 4096;
    struct Key {
        int type = 0;
        quint64 bits = 0;
        qsizetype size = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static bool key_of(const QVariant& value, Key& key);

    bool caching_ = true;
    std::unordered_map<Key, std::string, KeyHash> texts_;
};

}  // namespace korvelin
