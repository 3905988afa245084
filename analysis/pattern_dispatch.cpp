// The pattern dispatch of the acidemia and the alkalemia bands. The three patterns of a band
// exclude one another and, with the fall-back check, cover every pair of values, so exactly one
// routine runs. The limits are whole numbers, so a value typed exactly at one is stored exactly
// and compares equal: in acidemia a pCO2 of 45 is not high and a bicarbonate of 25 not low, in
// alkalemia a pCO2 of 35 is not low and a bicarbonate of 32 not high.
#include "analysis/pattern_dispatch.h"

#include "analysis/fallback_check.h"
#include "analysis/mixed_disorder_reports.h"
#include "analysis/numeric_rules.h"
#include "analysis/single_disorder_reports.h"

namespace analysis {

void AcidemiaDispatch(console::Console& c, state::ProgramState& state) {
  const Extended pco2 = widen(state.lab.pco2);
  const Extended hco3 = widen(state.lab.hco3);
  if (pco2 > 45 && hco3 >= 25) {
    RespAcidosisReport(c, state);
  } else if (pco2 <= 45 && hco3 < 25) {
    MetabolicAcidosisReport(c, state);
  } else if (pco2 > 45 && hco3 < 25) {
    MixedAcidosisReport(c, state);
  } else {
    FallbackCheck(c, state);  // pco2 <= 45 with hco3 >= 25
  }
}

void AlkalemiaDispatch(console::Console& c, state::ProgramState& state) {
  const Extended pco2 = widen(state.lab.pco2);
  const Extended hco3 = widen(state.lab.hco3);
  if (pco2 < 35 && hco3 <= 32) {
    RespAlkalosisReport(c, state);
  } else if (pco2 >= 35 && hco3 > 32) {
    MetabolicAlkalosisReport(c, state);
  } else if (pco2 < 35 && hco3 > 32) {
    MixedAlkalosisReport(c, state);
  } else {
    FallbackCheck(c, state);  // pco2 >= 35 with hco3 <= 32
  }
}

}  // namespace analysis
