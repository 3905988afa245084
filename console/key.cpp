// Names of keys, for test output and diagnostics.
#include "console/key.h"

namespace console {

// Builds the text from the kind first, then the code, because the same number means different
// keys: 72 is "H" as a character but "Up" as a scan code.
std::string Key::name() const {
  if (kind == Kind::character) {
    if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
    // Adding 64 turns a control code into its letter: 13 gives "^M".
    if (code < 32) return std::string{'^', static_cast<char>(code + 64)};
    return "#" + std::to_string(code);
  }
  switch (code) {
    case scan::home:
      return "Home";
    case scan::up:
      return "Up";
    case scan::pageUp:
      return "PgUp";
    case scan::left:
      return "Left";
    case scan::right:
      return "Right";
    case scan::end:
      return "End";
    case scan::down:
      return "Down";
    case scan::pageDown:
      return "PgDn";
    case scan::insert:
      return "Insert";
    case scan::del:
      return "Delete";
    case scan::f11:
      return "F11";
    case scan::f12:
      return "F12";
    default:
      break;
  }
  // F1 to F10 run from 59 to 68, so 60 gives "F2"; F11 and F12 lie outside that run and need their
  // own cases.
  if (code >= scan::f1 && code <= scan::f10) return "F" + std::to_string(code - scan::f1 + 1);
  return "scan " + std::to_string(code);
}

}  // namespace console
