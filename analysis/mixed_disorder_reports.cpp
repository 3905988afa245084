// The two mixed-disorder reports. Their layouts differ in the empty rows: the acidosis report
// leaves one only after its low-gap note, the alkalosis report one after its verdict and one
// before its offer, with or without the note.
#include "analysis/mixed_disorder_reports.h"

#include "analysis/gap_notes.h"
#include "analysis/numeric_rules.h"
#include "differential/differential_screen.h"

namespace analysis {
namespace {

// The offer: "? " alone on its row, one line read. Only D or d, exactly, takes it; any other
// answer, Enter alone or Q included, declines without a word, and the report is over. After the
// differential screen the report prints nothing more.
void offerDifferential(console::Console& c, state::ProgramState& state) {
  const std::string answer = console::readText(c, "", true);
  if (answer == "D" || answer == "d") differential::DifferentialScreen(c, state);
}

}  // namespace

void MixedAcidosisReport(console::Console& c, state::ProgramState& state) {
  using namespace console;
  printText(c, "MIXED ACIDOSIS DISORDER IS POSSIBLE");
  endLine(c);
  if (widen(state.lab.anionGap) <= 9) {
    printText(c, lowGapNote);
    endLine(c);
    endLine(c);
  }
  printText(c, " FOR A DIFFERENTIAL DIAGNOSIS OF ACIDOSIS TYPE D. PRESS <ENTER> TO QUIT");
  endLine(c);
  offerDifferential(c, state);
}

void MixedAlkalosisReport(console::Console& c, state::ProgramState& state) {
  using namespace console;
  printText(c, " MIXED ALKALOSIS DISORDER IS POSSIBLE");
  endLine(c);
  endLine(c);
  if (widen(state.lab.anionGap) <= 9) {
    printText(c, lowGapNote);
    endLine(c);
  }
  endLine(c);
  printText(c, "FOR A DIFFERENTIAL OF ALKALOSIS TYPE D, OR <ENTER> TO QUIT");
  endLine(c);
  offerDifferential(c, state);
}

}  // namespace analysis
