// The fall-back check: the verdict when no disorder pattern applies, a normal pH or an acidemic or
// alkalemic pH whose pCO2 and bicarbonate fit no pattern.
#pragma once

#include "console/console.h"
#include "state/program_state.h"

namespace analysis {

// Prints below what is on the screen: no evidence of a disorder, with the anion-gap notes, when
// the bicarbonate lies within 25 to 32; otherwise the data mismatch. Returns without waiting.
void FallbackCheck(console::Console& console, state::ProgramState& state);

}  // namespace analysis
