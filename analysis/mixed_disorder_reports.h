// The two mixed-disorder reports: the respiratory and the metabolic value both point the same way.
// Each names the possibility, remarks on a low anion gap and offers the differential diagnosis.
#pragma once

#include "console/console.h"
#include "state/program_state.h"

namespace analysis {

// pco2 > 45 with hco3 < 25 in the acidemia band. Prints below the value entry screen and reads
// one answer; D or d shows the differential diagnosis screen before it returns.
void MixedAcidosisReport(console::Console& console, state::ProgramState& state);

// pco2 < 35 with hco3 > 32 in the alkalemia band; as the acidosis report, with its own rows.
void MixedAlkalosisReport(console::Console& console, state::ProgramState& state);

}  // namespace analysis
