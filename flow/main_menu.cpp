// The main menu: the one place from which the user reaches the differential diagnosis, the value
// entry and the end of the program. Every analysis comes back here, below its report.
#include "analysis/classify_values.h"
#include "console/console.h"
#include "differential/differential_screen.h"
#include "flow/menu_entry.h"
#include "flow/screens.h"

namespace flow {
namespace {

bool is(const std::string& answer, char upper, char lower) {
  return answer == std::string(1, upper) || answer == std::string(1, lower);
}

// Draws the menu from its entry point on, down to the prompt at row 20; each entry runs on
// through the steps of the ones below it.
void drawMenu(console::Console& c, MenuEntry entry) {
  using namespace console;
  switch (entry) {
    case MenuEntry::fromStart:
      clearScreen(c);
      printText(c, "                     ");  // in the colour left in force: the title's yellow
      setColor(c, 0, 15);
      printText(c, "ZANDIRO 1.0");
      endLine(c);
      setColor(c, 14, 0);
      endLine(c);
      printText(c, " This program will aid in the diagnosis of acid-base disorders.");
      endLine(c);
      printText(c, "You will need ABG and 6/60 data to use the algorithm.");
      endLine(c);
      [[fallthrough]];
    case MenuEntry::afterReport:
      endLine(c);
      endLine(c);
      endLine(c);
      [[fallthrough]];
    case MenuEntry::afterDifferential:
      setColor(c, 15, 0);
      endLine(c);
      printText(c, "                  MENU");
      endLine(c);
      endLine(c);
      printText(c, " [D]  view the differential diagnosis list");
      endLine(c);
      printText(c, " [A]  acid-base algorithm");
      endLine(c);
      printText(c, " [Q]  QUIT THE PROGRAM");
      endLine(c);
      [[fallthrough]];
    case MenuEntry::reprompt:
      setColor(c, 11, 0);
      moveCursor(c, 20, 1);
      break;
  }
}

}  // namespace

void MainMenu(console::Console& c, state::ProgramState& state, MenuEntry entry) {
  using namespace console;
  for (;;) {
    drawMenu(c, entry);
    const std::string answer = readText(c, "Your choice (D/A/Q)", true);
    if (is(answer, 'D', 'd')) {
      differential::DifferentialScreen(c, state);
      clearScreen(c);
      entry = MenuEntry::afterDifferential;
    } else if (is(answer, 'A', 'a')) {
      LabEntry(c, state);
      analysis::ClassifyValues(c, state);
      entry = MenuEntry::afterReport;
    } else if (is(answer, 'Q', 'q')) {
      clearScreen(c);
      endProgram(c, EndReason::quit);
    } else {
      entry = MenuEntry::reprompt;
    }
  }
}

}  // namespace flow
