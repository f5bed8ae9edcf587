#pragma once

namespace korvelin {

// Program entry: platform start-up, program-wide state, main window, message loop.
int start_program(int argc, char** argv);

}  // namespace korvelin
