#pragma once
// Checks on what the operator types into the catalogue: numbers that must be whole numbers in
// the text (not just a leading part of it), and names compared without surrounding blanks.
//
//   if (auto price = complete_number(box->text()); !price || *price < 0) refuse(...);
//   if (name_taken(connection, name)) refuse("该名称已存在");

#include <QString>

#include <optional>

namespace korvelin {

class DatabaseConnection;

// The number a text is, when the whole text (blanks around it aside) is one finite decimal
// number: "12", "-3", "2.5", " 40 " are; "", "-", "--", "5-3", "1.2.3", "12kg", "inf" are not.
std::optional<double> complete_number(const QString& text);

// The text without leading and trailing blanks, half-width and full-width.
QString trimmed_name(const QString& text);

// Whether a catalogue product other than except_id (0: none) already has this name, the names
// compared without their surrounding blanks. nullopt when the catalogue cannot be read.
std::optional<bool> name_taken(DatabaseConnection& connection, const QString& name, long long except_id = 0);

// Rows changed by the last statement run on the connection.
int rows_changed(const DatabaseConnection& connection);

}  // namespace korvelin
