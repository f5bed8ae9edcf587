/*
 * Keeps the UTF-8 text of a field once per distinct stored value. utf8_field() builds a key from
 * the current row's stored value and returns the kept text on a hit. On a miss it converts the
 * field and keeps the result. Values that give no key, such as null or a blob, are converted on
 * every call.
 */
#include "platform/database/field_text_cache.h"

#include <QString>
#include <QVariant>

#include <cstring>
#include <functional>

#include "platform/database/record_set.h"
#include "platform/system/utf8_text.h"

namespace korvelin {

std::string FieldTextCache::utf8_field(const RecordSet& records, int number) {
    const QVariant* value = records.stored_value(number);
    Key key;
    if (!caching_ || !value || !key_of(*value, key)) return utf8_text(records.field(number));
    const auto found = texts_.find(key);
    if (found != texts_.end()) return found->second;
    std::string text = utf8_text(records.field(number));
    // Once 4096 distinct values are kept, the column counts as mostly distinct: the map is
    // emptied, and caching_ stays false so every later call converts directly.
    if (texts_.size() < kMostTexts) {
        texts_.emplace(key, text);
    } else {
        caching_ = false;
        texts_.clear();
    }
    return text;
}

std::size_t FieldTextCache::KeyHash::operator()(const Key& key) const {
    // The type is mixed into the hash so equal bits of a whole number and a double rarely collide;
    // equality still compares all three fields.
    return std::hash<quint64>{}(key.bits) ^ (std::hash<qsizetype>{}(key.size) << 1) ^
           static_cast<std::size_t>(key.type);
}

// Numbers by their value; texts by their storage and length (a text shares its storage only
// with equal texts while the record set holds its rows). Anything else is not kept.
bool FieldTextCache::key_of(const QVariant& value, Key& key) {
    switch (value.typeId()) {
        case QMetaType::LongLong:
            key = {QMetaType::LongLong, static_cast<quint64>(*static_cast<const qlonglong*>(value.constData())), 0};
            return true;
        case QMetaType::Double: {
            quint64 bits = 0;
            // A double is keyed by its bits, so 0.0 and -0.0 are kept as two entries.
            std::memcpy(&bits, value.constData(), sizeof bits);
            key = {QMetaType::Double, bits, 0};
            return true;
        }
        case QMetaType::QString: {
            const auto* text = static_cast<const QString*>(value.constData());
            key = {QMetaType::QString, reinterpret_cast<quintptr>(text->constData()), text->size()};
            return true;
        }
        default:
            return false;
    }
}

}  // namespace korvelin
