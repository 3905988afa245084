// The four single-disorder reports. Each compensation estimate is computed in the working format
// one operation at a time, stored as a 32-bit float, and from then on only the stored value is
// used: the printed expressions (28 + expectedHco3Rise and the like) are formed from it and
// handed to printNumber unrounded, so a float's representation error shows in the digits. No
// report sets a colour: everything prints in the bright white on black of the value entry.
#include "analysis/single_disorder_reports.h"

#include "analysis/gap_notes.h"
#include "analysis/numeric_rules.h"
#include "analysis/program_position.h"

namespace analysis {
namespace {

void printLowGapNote(console::Console& c) {
  console::printText(c, lowGapNote);
  console::endLine(c);
}

}  // namespace

void RespAcidosisReport(console::Console& c, state::ProgramState& state) {
  using namespace console;
  const state::LabValues& lab = state.lab;
  printText(c, "PATIENT HAS RESP ACIDOSIS.");
  endLine(c);
  // A sentence that stops at its condition: nothing follows it on its row.
  printText(c, "IF HCO3 > 30 THEN ");
  endLine(c);

  // Chronic respiratory acidosis raises the bicarbonate 4 mEq/L for each 10 mmHg of pCO2 above
  // 40: 4 x ((pco2 - 40) / 10).
  const Extended pco2Excess = widen(lab.pco2) - 40;
  const Extended tensOfMmHg = pco2Excess / 10;
  const Extended hco3Rise = 4 * tensOfMmHg;
  const float expectedHco3Rise = toSingle(c, hco3Rise, position::expectedHco3Rise);

  printText(c, "FOR COMPENSATION OF CHRONIC R-A HCO3 SHOULD BE ABOUT ");
  printNumber(c, widen(expectedHco3Rise));
  printText(c, " ABOVE BASELINE");
  endLine(c);
  printText(c, "IF ");
  printNumber(c, 28 + widen(expectedHco3Rise));
  printText(c, " IS +/- 1.5 MEQ > OR < ACTUAL HCO3 CONSIDER A MIXED DISORDER.");
  endLine(c);

  if (widen(lab.anionGap) <= 9) printLowGapNote(c);
}

void MetabolicAcidosisReport(console::Console& c, state::ProgramState& state) {
  using namespace console;
  const state::LabValues& lab = state.lab;
  clearScreen(c);
  printText(c, "                PATIENT HAS METABOLIC ACIDOSIS");
  endLine(c);
  endLine(c);
  endLine(c);

  // The pCO2 falls 1.25 mmHg below 40 for each mEq/L of bicarbonate below 28:
  // 1.25 x (28 - hco3). A bicarbonate of absurd negative size overflows here, after the heading.
  const Extended hco3Deficit = 28 - widen(lab.hco3);
  const Extended pco2Fall = pco2FallPerHco3 * hco3Deficit;
  const float expectedPco2Fall = toSingle(c, pco2Fall, position::expectedPco2Fall);

  // The gap above 14, computed afresh from the entered values rather than from the stored gap,
  // decides between the lists of causes with an increased (MAI) and a normal (MA) anion gap.
  const Extended excess = unroundedAnionGap(lab) - 14;
  const float gapExcess = toSingle(c, excess, position::gapExcess);
  state.currentCode = widen(gapExcess) > 0 ? "MAI" : "MA";

  printText(c, "PROPER COMPENSATION SHOULD SET PCO2 TO ");
  printNumber(c, 40 - widen(expectedPco2Fall));
  endLine(c);
  printText(c, "IF THIS IS NOT THE CASE R/O A MIXED DISORDER");
  endLine(c);
  endLine(c);
  endLine(c);
  printText(c, "ANION GAP= ");
  printNumber(c, widen(lab.anionGap));
  endLine(c);

  // Here the low-gap limit is strict: a gap of exactly 9 earns no note.
  if (state.currentCode == "MA" && widen(lab.anionGap) < 9) printLowGapNote(c);
}

void RespAlkalosisReport(console::Console& c, state::ProgramState& state) {
  using namespace console;
  const state::LabValues& lab = state.lab;
  clearScreen(c);
  printText(c, "PATIENT HAS RESP ALKALOSIS.");
  endLine(c);
  // Printed whatever the pCO2.
  printText(c, "IF PCO2 <17 ALKALOSIS IS PROBABLY CHRONIC ");
  endLine(c);

  // The bicarbonate falls 2.5 mEq/L for each 10 mmHg of pCO2 below 40, from a baseline of 27:
  // 2.5 x ((40 - pco2) / 10).
  const Extended pco2Deficit = 40 - widen(lab.pco2);
  const Extended tensOfMmHg = pco2Deficit / 10;
  const Extended hco3Fall = hco3FallPer10Pco2 * tensOfMmHg;
  const float expectedHco3Fall = toSingle(c, hco3Fall, position::expectedHco3Fall);

  printText(c, "COMPENSATION SHOULD SET HCO3 TO ");
  printNumber(c, 27 - widen(expectedHco3Fall));
  printText(c, " OTHERWISE CONSIDER A MIXED DISORDER.");
  endLine(c);

  if (widen(lab.anionGap) <= 9) printLowGapNote(c);
}

void MetabolicAlkalosisReport(console::Console& c, state::ProgramState& state) {
  using namespace console;
  const state::LabValues& lab = state.lab;
  clearScreen(c);
  printText(c, "PATIENT HAS METABOLIC ALKALOSIS");
  endLine(c);

  // The pCO2 rises 0.8 mmHg above 40 for each mEq/L of bicarbonate above 28:
  // 0.8 x (hco3 - 28).
  const Extended hco3Excess = widen(lab.hco3) - 28;
  const Extended pco2Rise = pco2RisePerHco3 * hco3Excess;
  const float expectedPco2Rise = toSingle(c, pco2Rise, position::expectedPco2Rise);

  printText(c, "COMPENSATION SHOULD GIVE PCO2 OF ");
  printNumber(c, 40 + widen(expectedPco2Rise));
  endLine(c);
  // The sentence after the number never fits on its row, so it always starts the next one.
  printText(c, "IF THE PCO2 IS SIGNIFICANTLY > OR < ");
  printNumber(c, 40 + widen(expectedPco2Rise));
  printText(c, " THERE IS A POSSIBILITY OF A MIXED DISORDER");
  endLine(c);
  endLine(c);

  const Extended gap = widen(lab.anionGap);
  if (gap > 14) {
    printText(c, " THE ANION GAP IS ELEVATED WHICH CAN OCCUR IN ALKALEMIC STATES");
    endLine(c);
  }
  if (gap <= 9) printLowGapNote(c);
}

}  // namespace analysis
