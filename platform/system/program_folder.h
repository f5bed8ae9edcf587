#pragma once
// The folder of the running program, where config.ini and the database folders lie.
//
//   QString db = program_folder() + "/dumodb/dumoxs.mdb";
//   ini::write(config_file(), "配置", "新宽度", "1024");
//
// Tests point it at a temporary folder with set_program_folder(dir) and restore it with
// set_program_folder({}).

#include <QString>

namespace korvelin {

// Folder of the running program file, without a trailing slash (or the folder set for tests).
QString program_folder();

// Replaces the program folder (tests); an empty text goes back to the real one.
void set_program_folder(const QString& folder);

// program_folder() + "/config.ini".
QString config_file();

}  // namespace korvelin
