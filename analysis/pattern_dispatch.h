// The pattern dispatch of the acidemia and the alkalemia bands: pCO2 and bicarbonate against three
// patterns, respiratory, metabolic and both at once, the first that holds choosing the report.
#pragma once

#include "console/console.h"
#include "state/program_state.h"

namespace analysis {

// pco2 > 45 with hco3 >= 25: respiratory acidosis; pco2 <= 45 with hco3 < 25: metabolic
// acidosis; pco2 > 45 with hco3 < 25: mixed acidosis; otherwise the fall-back check.
void AcidemiaDispatch(console::Console& console, state::ProgramState& state);

// pco2 < 35 with hco3 <= 32: respiratory alkalosis; pco2 >= 35 with hco3 > 32: metabolic
// alkalosis; pco2 < 35 with hco3 > 32: mixed alkalosis; otherwise the fall-back check.
void AlkalemiaDispatch(console::Console& console, state::ProgramState& state);

}  // namespace analysis
