// The acid-base classification.
#include "analysis/classify_values.h"

namespace analysis {

void ClassifyValues(console::Console&, flow::ProgramState&) {}

}  // namespace analysis
