// What must hold for every screen the program shows, whatever was typed: each cell a printable
// character 32-126 with a foreground 0-15 and a background 0-7, the cursor inside the 25x80 grid.
#pragma once

#include "console/screen.h"

namespace fuzzing {

// Aborts, naming the cell or the cursor, when a screen breaks the rule.
void checkScreen(const console::Screen& screen);

}  // namespace fuzzing
