// The two mixed-disorder reports. Their layouts differ in the empty rows: the acidosis report
// leaves one only after its low-gap note, the alkalosis report one after its verdict and one
// before its offer, with or without the note.
#include "analysis/mixed_disorder_reports.h"

#include "analysis/numeric_rules.h"
#include "differential/differential_screen.h"

namespace analysis {
namespace {

// The offer: "? " alone on its row, one line read. Only D or d, exactly, takes it; any other
// answer, Enter alone or Q included, declines without a word, and the report is over. After the
// differential screen the report prints nothing more.
void offerDifferential(console::Console& c, flow::ProgramState& state) {
  state.answer = console::readText(c, "", true);
  if (state.answer == "D" || state.answer == "d") differential::DifferentialScreen(c, state);
}

}  // namespace

void MixedAcidosisReport(console::Console& c, flow::ProgramState& state) {
  using namespace console;
  state.verdictText = "MIXED ACIDOSIS DISORDER IS POSSIBLE";
  printText(c, state.verdictText);
  endLine(c);
  if (widen(state.lab.anionGap) <= 9) {
    printText(c, state.lowGapNote);
    endLine(c);
    endLine(c);
  }
  printText(c, " FOR A DIFFERENTIAL DIAGNOSIS OF ACIDOSIS TYPE D. PRESS <ENTER> TO QUIT");
  endLine(c);
  offerDifferential(c, state);
}

void MixedAlkalosisReport(console::Console& c, flow::ProgramState& state) {
  using namespace console;
  state.verdictText = " MIXED ALKALOSIS DISORDER IS POSSIBLE";
  printText(c, state.verdictText);
  endLine(c);
  endLine(c);
  if (widen(state.lab.anionGap) <= 9) {
    printText(c, state.lowGapNote);
    endLine(c);
  }
  endLine(c);
  printText(c, "FOR A DIFFERENTIAL OF ALKALOSIS TYPE D, OR <ENTER> TO QUIT");
  endLine(c);
  offerDifferential(c, state);
}

}  // namespace analysis
