#include "common/program_state.h"

namespace korvelin {

ProgramState& state() {
    static ProgramState the_state;
    return the_state;
}

void init_program_variables() { state() = ProgramState{}; }

void free_program_variables() { state() = ProgramState{}; }

}  // namespace korvelin
