#pragma once

namespace korvelin {

// Program entry: platform start-up, program-wide state, main window, message loop. Returns 0
// once the program's last window has gone.
int start_program(int argc, char** argv);

// The start-up steps after the QApplication exists and before the main window opens: Chinese
// texts and fonts, the program-wide variables and their release as the exit routine, the work
// windows the main buttons open.
void prepare_program();

// Makes the main buttons open the work windows that are part of the program.
void register_work_windows();

// The back office's administration items: backup, restore, the settings pages, the import, the
// start-up option (part of register_work_windows).
void register_administration_actions();

}  // namespace korvelin
