// The differential diagnosis screen: the code menu, the code typed, its list of causes and the
// key wait.
#pragma once

#include "console/console.h"
#include "state/program_state.h"

namespace differential {

// Reads a code into currentCode, shows its cause list and waits for any key. Leaves light red on
// black in force and the list on the screen.
void DifferentialScreen(console::Console& console, state::ProgramState& state);

}  // namespace differential
