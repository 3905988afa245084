// The five fixed lists of causes of the differential diagnosis, one for each disorder code.
#pragma once

#include <string_view>

#include "console/console.h"

namespace differential {

// Prints the cause list of the code ("MAI", "MA", "MAK", "RAK" or "RA") from the cursor in the
// colours in force, each line followed by a line end. Any other text prints nothing.
void printCauseList(console::Console& console, std::string_view code);

}  // namespace differential
