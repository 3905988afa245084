// How a run ends. Every end unwinds to the program's entry point as a ProgramEnd, so that the host
// gives the terminal back in one place.
#pragma once

#include <string_view>

namespace console {

enum class EndReason {
  quit,          // the user answered Q
  breakKey,      // the break key was honoured
  fatalError,    // an Error report was printed
  terminalGone,  // the keyboard went away (end of file or an error on input)
  waiting,       // scripted runs only: the program asked for a key and none was left
};

struct ProgramEnd {
  EndReason reason;
};

// The exit status for each way of ending; documented in the README.
int exitStatus(EndReason reason);
std::string_view reasonName(EndReason reason);

}  // namespace console
