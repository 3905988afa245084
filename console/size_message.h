// What every host shows in place of the screen while its window is smaller than the 80x25 cells
// the screens need: one line that says what ZANDIRO needs and what the window has.
#pragma once

#include <string>

namespace console {

// The line for a window of the given size: the long form where it fits, the short form in a
// window under 60 columns, cut to the window's width if need be.
std::string tooSmallMessage(int windowColumns, int windowRows);

}  // namespace console
