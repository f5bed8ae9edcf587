/*
 * Keeps one function-local static state and resets it wholesale by assigning a default-constructed
 * value.
 */
#include "common/program_state.h"

#include "common/excel_automation.h"

namespace korvelin {

ProgramState& state() {
    static ProgramState the_state;
    return the_state;
}

void init_program_variables() {
    state() = ProgramState{};
    // Made after the reset, which would otherwise drop it.
    state().shell.excel = std::make_shared<ExcelAutomation>();
}

void free_program_variables() { state() = ProgramState{}; }

}  // namespace korvelin
