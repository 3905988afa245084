// The differential diagnosis screen.
#include "differential/differential_screen.h"

namespace differential {

void DifferentialScreen(console::Console&, flow::ProgramState&) {}

}  // namespace differential
