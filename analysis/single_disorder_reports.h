// The four single-disorder reports: the disorder named, the compensation it should produce and the
// anion-gap remarks. They only print; none of them waits for the user.
#pragma once

#include "console/console.h"
#include "state/program_state.h"

namespace analysis {

// Prints below the value entry screen; the expected bicarbonate rise in chronic respiratory
// acidosis, and the low-gap note at a gap of 9 or less.
void RespAcidosisReport(console::Console& console, state::ProgramState& state);

// Clears the screen; the expected pCO2, the anion gap itself, the code MA or MAI in currentCode,
// and the low-gap note only with MA and a gap strictly below 9.
void MetabolicAcidosisReport(console::Console& console, state::ProgramState& state);

// Clears the screen; the expected bicarbonate, from a baseline of 27, and the low-gap note at a
// gap of 9 or less.
void RespAlkalosisReport(console::Console& console, state::ProgramState& state);

// Clears the screen; the expected pCO2 twice, the elevated-gap line above 14 and the low-gap note
// at 9 or less.
void MetabolicAlkalosisReport(console::Console& console, state::ProgramState& state);

}  // namespace analysis
