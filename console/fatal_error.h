// The program's ends: the orderly end, the fatal error report, the break request's honouring, and
// toSingle, the arithmetic check that can raise a fatal error.
#pragma once

#include "console/program_end.h"
#include "numeric/extended.h"

namespace console {

// The ends are below the output operations, which raise fatal errors; the Console is only named.
struct Console;

namespace errorCode {
inline constexpr int outOfRange = 5;  // a colour or position out of range
inline constexpr int overflow = 6;    // too large for a 32-bit float, or not finite
}  // namespace errorCode

// The program position that a fatal error report names: one stable number for each place that
// can raise an error. The Console's places are below 100; each later subsystem has its hundred.
namespace position {
inline constexpr int setColor = 11;
inline constexpr int moveCursor = 12;
inline constexpr int printNumber = 13;
inline constexpr int readNumber = 21;
}  // namespace position

// The screen keeps its contents and the run unwinds to the entry point, where the host gives the
// terminal back and puts the cursor where the Console's cursor stands.
[[noreturn]] void endProgram(Console& console, EndReason reason);

// One line in light grey on black below what is on the screen: "Error", the code and the program
// position, each in the number display format; then the program ends.
[[noreturn]] void reportFatalError(Console& console, int code, int programPosition);

// If the break key was pressed: clear the request, discard the keys typed ahead and end the
// program, leaving the screen as it is.
void honourBreakRequest(Console& console);

// The value rounded to the nearest 32-bit float (ties to even); a magnitude too large for a float
// ends the program with fatal error 6 at the given position.
float toSingle(Console& console, numeric::Extended value, int programPosition);

}  // namespace console
