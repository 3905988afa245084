// The program's start-up and the screens of the program flow.
#pragma once

#include "console/console.h"
#include "state/program_state.h"

namespace flow {

// Start-up: the title screen, then the menu from the start. Ends only by a ProgramEnd.
[[noreturn]] void runProgram(console::Console& console);
// The same with the run's state given, so that a caller can look at it while the run goes on.
[[noreturn]] void runProgram(console::Console& console, state::ProgramState& state);

// The title in yellow on black; returns when any key has been pressed.
void TitleScreen(console::Console& console);

// The value entry: the five values, then the confirmation. Returns when the values are confirmed;
// Q at the confirmation ends the program.
void LabEntry(console::Console& console, state::ProgramState& state);

}  // namespace flow
