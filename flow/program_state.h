// The one state of a run: the laboratory values and the texts the screens share. Every field
// starts empty or zero and lives until the program ends; later use overwrites it.
#pragma once

#include <string>

namespace flow {

// Each value a 32-bit float, as entered (pco2 in mmHg, the rest in mEq/L apart from ph) and the
// derived anion gap.
struct LabValues {
  float pco2 = 0;
  float ph = 0;
  float na = 0;
  float cl = 0;
  float hco3 = 0;
  float anionGap = 0;
};

struct ProgramState {
  LabValues lab;
  std::string currentCode;  // a disorder code: set by the metabolic acidosis report, then typed
  std::string answer;       // every menu, confirmation and offer answer
  std::string verdictText;  // the verdict line of the no-evidence and mixed reports
  std::string lowGapNote;   // the two anion-gap notes, set by the value entry
  std::string highGapNote;
};

}  // namespace flow
