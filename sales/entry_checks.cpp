/*
 * Helpers for checking catalogue entries. complete_number accepts a text only when, after
 * trimming, it contains nothing but digits, a point or a minus and from_chars parses all of it as
 * a finite fixed-format number. name_taken reads every id and name of 肥料 and compares the names
 * with blanks trimmed. rows_changed reports SQLite's change count for the connection's handle.
 */
#include "sales/entry_checks.h"

#include <charconv>
#include <cmath>
#include <string>

#include <sqlcipher/sqlite3.h>

#include "conventions/text_conventions.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"

namespace korvelin {

std::optional<double> complete_number(const QString& text) {
    // Trimming comes first, so blanks around the number do not fail the character check below.
    const std::string utf8 = trim_blanks(text.toStdString());
    if (utf8.empty()) return std::nullopt;
    double value = 0;
    const char* first = utf8.data();
    const char* last = utf8.data() + utf8.size();
    // Only plain decimal numbers: from_chars would also take "inf", "nan" and exponents.
    for (const char* p = first; p != last; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == '-')) return std::nullopt;
    // Fixed format with end == last rejects partial parses. "5-3" stops at the minus and "1.2.3"
    // stops at the second point, leaving end short of last, while "-" and "--" give an error.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString trimmed_name(const QString& text) {
    return QString::fromStdString(trim_blanks(text.toStdString()));
}

std::optional<bool> name_taken(DatabaseConnection& connection, const QString& name, long long except_id) {
    const QString wanted = trimmed_name(name);
    RecordSet names;
    // nullopt lets callers tell an unreadable catalogue apart from a free name.
    if (!names.attach(connection) || !names.open(QStringLiteral("select id, 名称 from 肥料")))
        return std::nullopt;
    for (; !names.at_end(); names.move_next()) {
        // The row whose id is except_id is skipped, so a product being edited does not clash with
        // itself.
        if (names.field(0).toLongLong() == except_id) continue;
        // Both sides are trimmed, so " A" and "A " count as the same name.
        if (trimmed_name(names.field(1)) == wanted) return true;
    }
    return false;
}

int rows_changed(const DatabaseConnection& connection) {
    // Without a handle this reports 0, which callers that require exactly one changed row treat as
    // failure.
    return connection.handle() ? sqlite3_changes(connection.handle()) : 0;
}

}  // namespace korvelin
