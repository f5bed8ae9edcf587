/*
 * Gives keys for new plots by reading the largest all-digit key stored in nhzl's dikuaibiaoming
 * column and weighing it against the current time read as a number. largest_stored_plot_key is the
 * only database read. plot_key_base and single_plot_key are plain arithmetic on its result. The
 * connection overloads chain that read with plot_key_now, and their results are turned into text
 * by plot_key_text.
 */
#include "data/plot_keys.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "conventions/date_texts.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"

namespace korvelin {

namespace {

// Whole numbers of up to 18 digits fit a 64-bit integer with room to count on; longer or
// non-digit texts are not keys this program makes.
const QString kLargestKeyStatement = QStringLiteral(
    "select max(cast(dikuaibiaoming as integer)) as largest from nhzl "
    "where length(dikuaibiaoming) between 1 and 18 and dikuaibiaoming not glob '*[^0-9]*'");

// The whole text must be consumed. "12a" stops early, and an empty text or a value outside the
// long long range gives an error, so each of these yields nullopt.
std::optional<long long> parse_whole(const QString& text) {
    const std::string digits = text.toStdString();
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<long long> largest_stored_plot_key(DatabaseConnection& connection) {
    RecordSet rows;
    if (!rows.attach(connection) || !rows.open(kLargestKeyStatement)) return std::nullopt;
    const QString text = rows.field(QStringLiteral("largest"));
    // max() over no matching rows gives an empty field. That counts as 0, so the first key is
    // simply the current time.
    if (text.isEmpty()) return 0;  // no key stored yet
    return parse_whole(text);
}

long long plot_key_base(long long now_key, long long largest_stored) {
    return std::max(now_key, largest_stored);
}

// Example: now 100 and largest 105 give 106, while now 110 and largest 105 give 110. Equal values
// take largest + 1, so a key already stored in this second is not reused.
long long single_plot_key(long long now_key, long long largest_stored) {
    return now_key > largest_stored ? now_key : largest_stored + 1;
}

// A timestamp text that is not whole digits gives 0, after which single_plot_key falls back to
// largest + 1.
long long plot_key_now() { return parse_whole(format_unix_timestamp()).value_or(0); }

std::optional<long long> plot_key_base(DatabaseConnection& connection) {
    const std::optional<long long> largest = largest_stored_plot_key(connection);
    if (!largest) return std::nullopt;
    return plot_key_base(plot_key_now(), *largest);
}

// A failed read yields nullopt rather than a key that might already be taken.
std::optional<QString> next_plot_key(DatabaseConnection& connection) {
    const std::optional<long long> largest = largest_stored_plot_key(connection);
    if (!largest) return std::nullopt;
    return plot_key_text(single_plot_key(plot_key_now(), *largest));
}

QString plot_key_text(long long key) { return QString::fromStdString(std::to_string(key)); }

}  // namespace korvelin
