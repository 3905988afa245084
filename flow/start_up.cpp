// Start-up: the Console is ready with its starting colours; the title, then the menu.
#include "flow/menu_entry.h"
#include "flow/screens.h"

namespace flow {

void runProgram(console::Console& console) {
  state::ProgramState state;
  runProgram(console, state);
}

void runProgram(console::Console& console, state::ProgramState& state) {
  TitleScreen(console);
  MainMenu(console, state, MenuEntry::fromStart);
}

}  // namespace flow
