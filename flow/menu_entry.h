// The main menu and the four points at which it begins.
#pragma once

#include "console/console.h"
#include "state/program_state.h"

namespace flow {

enum class MenuEntry {
  fromStart,          // clear, the program's name, the introduction, then the menu block
  afterReport,        // three line ends below the report, then the menu block; nothing cleared
  afterDifferential,  // the menu block on the screen the menu has just cleared
  reprompt,           // only the prompt, drawn again over the old one
};

// Runs the menu from the given entry; never returns. Q ends the program.
[[noreturn]] void MainMenu(console::Console& console, state::ProgramState& state, MenuEntry entry);

}  // namespace flow
