// The acid-base classification: the anion gap, the pH band and the one pattern that decides
// which report runs.
#pragma once

#include "console/console.h"
#include "state/program_state.h"

namespace analysis {

// Computes the anion gap, chooses the band and runs exactly one report; returns when the report is
// done, after which the menu continues below it.
void ClassifyValues(console::Console& console, state::ProgramState& state);

}  // namespace analysis
