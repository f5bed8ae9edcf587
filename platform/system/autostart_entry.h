#pragma once
// The desktop's list of programs started at log-in: one entry file per program in the
// freedesktop autostart folder, $XDG_CONFIG_HOME/autostart/ (~/.config/autostart/ when the
// variable is empty or not an absolute path).
//
//   QString error;
//   if (!add_autostart_entry("korvelin", program_path, error)) ... report error ...
//   if (!remove_autostart_entry("korvelin", error)) ...

#include <QString>

namespace korvelin {

QString autostart_folder();
// autostart_folder() + "/<name>.desktop".
QString autostart_entry_path(const QString& name);

// Writes the entry (creating the folder) that starts `program`; the program file must exist.
bool add_autostart_entry(const QString& name, const QString& program, QString& error);
// Removes the entry; true also when there was none.
bool remove_autostart_entry(const QString& name, QString& error);

// `text` as one quoted argument of an Exec line, escaped as the desktop entry rules require.
QString desktop_exec_argument(const QString& text);

}  // namespace korvelin
