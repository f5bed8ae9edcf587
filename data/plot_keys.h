#pragma once
// Keys of new plots in nhzl (column dikuaibiaoming). A key is the current time as the program's
// ten-digit seconds text (format_unix_timestamp), but never one that is already stored: keys
// continue above the largest stored key (compared as a number, the column being text), so two
// imports in the same seconds, or an import and a new plot, never share a key.
//
//   // a new plot of the soil test window, inside the transaction that inserts it:
//   std::optional<QString> key = next_plot_key(conn);          // nullopt: the read failed
//   // an import of n rows, row i = 1 .. n, inside the import's transaction:
//   std::optional<long long> base = plot_key_base(conn);
//   QString key_of_row_i = plot_key_text(*base + i);

#include <QString>

#include <optional>

namespace korvelin {

class DatabaseConnection;

// The largest key stored in nhzl that is a whole number of 1 to 18 digits (leading zeros
// allowed), compared as a number; 0 when there is none. nullopt when the read fails. Keys of
// another form can never equal a key made here and are passed over.
std::optional<long long> largest_stored_plot_key(DatabaseConnection& connection);

// max(now_key, largest_stored): keys base + 1, base + 2 ... are free and not below the time.
long long plot_key_base(long long now_key, long long largest_stored);
// The key of one new plot: now_key when it is free, else largest_stored + 1.
long long single_plot_key(long long now_key, long long largest_stored);

// The current time as the program's plot key number (format_unix_timestamp read as a number).
long long plot_key_now();

// Both read on the connection (so inside its running transaction); nullopt when the read fails.
std::optional<long long> plot_key_base(DatabaseConnection& connection);
std::optional<QString> next_plot_key(DatabaseConnection& connection);

QString plot_key_text(long long key);

}  // namespace korvelin
