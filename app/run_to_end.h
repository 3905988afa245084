// One way to run the program on a host to its end, for every entry point. Every way a run ends
// arrives as an exception (a ProgramEnd for the endings of console/program_end.h, anything else a
// failure); they are caught here, after the host has given back what it took, and handed to the
// entry point as one RunEnd, which it turns into its exit status or its line on the page.
#pragma once

#include <string>
#include <utility>

#include "console/console.h"
#include "flow/screens.h"

namespace app {

struct RunEnd {
  console::EndReason reason = console::EndReason::failed;
  std::string failure;     // what failed, for EndReason::failed
  console::Screen screen;  // the Console's screen as the run left it; blank if none began
};

// The end that the exception being handled stands for; only inside a catch block.
RunEnd endOfCaught();

// Makes the host (a host, or a reference to one that outlives the run), runs the program on it
// and returns how the run ended. A host made here is gone by then, so that the terminal or the
// console it took is given back before the entry point says anything; a host that could not be
// made ends the run as a failure, or as the ending it threw.
template <class MakeHost>
RunEnd runToEnd(MakeHost&& makeHost) {
  RunEnd end;
  try {
    auto&& host = std::forward<MakeHost>(makeHost)();
    console::Console console(host);
    try {
      flow::runProgram(console);
    } catch (...) {
      end = endOfCaught();
      end.screen = console.screen;
    }
  } catch (...) {
    end = endOfCaught();
  }
  return end;
}

// The native programs' exit status for the end; a failure is first told on the standard error.
int exitStatusOf(const RunEnd& end);

}  // namespace app
