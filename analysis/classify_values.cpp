// The acid-base classification: the anion gap, stored once per analysis, and the pH band that
// decides which dispatch or check runs.
#include "analysis/classify_values.h"

#include "analysis/fallback_check.h"
#include "analysis/numeric_rules.h"
#include "analysis/pattern_dispatch.h"
#include "analysis/program_position.h"

namespace analysis {

void ClassifyValues(console::Console& c, state::ProgramState& state) {
  state::LabValues& lab = state.lab;
  // Stored before anything is printed: a gap too large for a float ends the program below the
  // value entry screen, with nothing of the analysis shown.
  lab.anionGap = console::toSingle(c, unroundedAnionGap(lab), position::anionGap);

  const Extended ph = widen(lab.ph);
  if (ph <= acidemiaPhLimit) {
    AcidemiaDispatch(c, state);
  } else if (ph >= alkalemiaPhLimit) {
    AlkalemiaDispatch(c, state);
  } else {
    FallbackCheck(c, state);
  }
}

}  // namespace analysis
