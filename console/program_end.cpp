// Exit statuses for the ways a run ends.
#include "console/program_end.h"

namespace console {

int exitStatus(EndReason reason) {
  switch (reason) {
    case EndReason::quit:
      return 0;
    case EndReason::fatalError:
      return 1;
    case EndReason::terminalGone:
      return 3;
    case EndReason::breakKey:
      return 130;
    case EndReason::waiting:
      // Only scripted runs end this way; running out of keys shares the status 0 of a normal quit.
      return 0;
  }
  return 1;
}

std::string_view reasonName(EndReason reason) {
  switch (reason) {
    case EndReason::quit:
      return "quit";
    case EndReason::fatalError:
      return "fatal error";
    case EndReason::terminalGone:
      return "terminal gone";
    case EndReason::breakKey:
      return "break";
    case EndReason::waiting:
      return "waiting";
  }
  // Reached by a value that has no case above, so the caller still gets printable text.
  return "?";
}

}  // namespace console
