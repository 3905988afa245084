// Ending the program: orderly, by the break key, or with a fatal error report.
#include "console/fatal_error.h"

#include <cmath>
#include <string>

#include "console/break_request.h"
#include "console/number_format.h"
#include "console/screen_output.h"

namespace console {

void endProgram(Console& console, EndReason reason) {
  console.screen.state.cursorVisible = false;
  // The cursor flag is written straight into the state, so the change is marked by hand for
  // showScreen to present it.
  console.changed = true;
  showScreen(console);
  throw ProgramEnd{reason};
}

void reportFatalError(Console& console, int code, int programPosition) {
  setColor(console, 7, 0);
  endLine(console);
  writeText(console, "Error" + formatNumber(code) + " at pgm-ctr:" + formatNumber(programPosition));
  endProgram(console, EndReason::fatalError);
}

void honourBreakRequest(Console& console) {
  // One atomic step reads and clears, so a press arriving in between is not lost.
  if (!breakRequested.exchange(false)) return;
  // Comes first because endProgram throws.
  console.host.discardTypeAhead();
  endProgram(console, EndReason::breakKey);
}

float toSingle(Console& console, numeric::Extended value, int programPosition) {
  const float single = value.toFloat();
  // Tested after rounding: 1e39, infinite as a float, ends with error 6, and so does a NaN.
  if (!std::isfinite(single)) reportFatalError(console, errorCode::overflow, programPosition);
  return single;
}

}  // namespace console
