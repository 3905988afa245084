// The one state of a run that outlives a screen: the laboratory values the value entry takes and
// the analysis reads, and the disorder code the metabolic acidosis report leaves for the cause
// lists. Every field starts empty or zero and lives until the program ends; later use overwrites
// it. Answers and verdicts are read and printed where they arise and live there.
#pragma once

#include <string>

namespace state {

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
};

}  // namespace state
