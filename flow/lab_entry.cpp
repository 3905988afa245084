// The laboratory value entry: five values, then the confirmation; N types them all again below.
#include "console/console.h"
#include "flow/screens.h"

namespace flow {

void LabEntry(console::Console& c, state::ProgramState& state) {
  using namespace console;
  // The heading shows in the light cyan that the menu prompt left in force.
  clearScreen(c);
  printText(c, "ZANDIRO 1.0 - ACID-BASE CALCULATIONS AND DIAGNOSIS");
  endLine(c);
  endLine(c);
  endLine(c);
  printText(c, "Enter requested information:");
  endLine(c);

  for (;;) {
    // A pass after N goes on below the confirmation prompt, without clearing.
    setColor(c, 15, 0);
    endLine(c);
    state.lab.pco2 = readNumber(c, "pCO2 = ", false);
    state.lab.ph = readNumber(c, "pH = ", false);
    state.lab.na = readNumber(c, "NA+ = ", false);
    state.lab.cl = readNumber(c, "CL- = ", false);
    state.lab.hco3 = readNumber(c, "HCO3- = ", false);

    moveCursor(c, 20, 1);
    setColor(c, 12, 0);
    const std::string answer = readText(c, "ARE ALL VALUES CORRECT ? TYPE Y/N/Q: ", false);
    setColor(c, 15, 0);

    if (answer == "N" || answer == "n") continue;
    if (answer == "Q" || answer == "q") {
      clearScreen(c);
      endProgram(c, EndReason::quit);
    }
    return;  // anything else confirms
  }
}

}  // namespace flow
