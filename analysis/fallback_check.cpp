// The fall-back check.
//
// The verdict follows from the bicarbonate alone; pCO2 takes no part in it. Whether a pCO2
// within 35 to 45 mmHg is normal would be a natural question to ask here, but either answer
// leads to the same bicarbonate test, so the check does not ask it. Each caller relies on that:
// the normal pH band hands over any pCO2, the acidemia band a pCO2 of 45 or less and the
// alkalemia band one of 35 or more, and each expects no evidence of a disorder for a bicarbonate
// of 25 to 32 and the data mismatch otherwise. Making a pCO2 outside 35 to 45 a mismatch would
// turn, for example, a normal pH with a pCO2 of 30 and a bicarbonate of 28 into a mismatch.
#include "analysis/fallback_check.h"

#include "analysis/gap_notes.h"
#include "analysis/numeric_rules.h"

namespace analysis {

void FallbackCheck(console::Console& c, state::ProgramState& state) {
  using namespace console;
  const state::LabValues& lab = state.lab;
  const Extended hco3 = widen(lab.hco3);
  if (hco3 >= 25 && hco3 <= 32) {
    printText(c, "NO EVIDENCE OF ACID-BASE DISORDER");
    endLine(c);
    endLine(c);
    endLine(c);
    // At most one note: the gap cannot be both above 14 and 9 or less. From the acidemia band a
    // pH below 7.35 keeps the high-gap note away.
    const Extended gap = widen(lab.anionGap);
    if (widen(lab.ph) >= highGapNotePh && gap > 14) {
      printText(c, highGapNote);
      endLine(c);
    }
    if (gap <= 9) {
      printText(c, lowGapNote);
      endLine(c);
    }
  } else {
    // A verdict, not an error: the menu follows as after any report.
    printText(c, "DATA MISMATCH; RECHECK LAB VALUES");
    endLine(c);
    endLine(c);
  }
}

}  // namespace analysis
