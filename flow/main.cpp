// The entry point: ZANDIRO on the terminal it was started in. Every way a run ends arrives here,
// after the terminal host has given the terminal back.
//
// Exit statuses: 0 after Q, 1 after a fatal error report, 2 when standard input or output is no
// terminal, 3 when the terminal went away, 4 when the program itself failed, 130 after the break
// key. SIGTERM, SIGHUP and SIGQUIT end it by that same signal, once the terminal is given back.
#include <unistd.h>
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/terminal/terminal_host.h"
#include "flow/screens.h"

namespace {

constexpr int notATerminalStatus = 2;
constexpr int internalFailureStatus = 4;

}  // namespace

int main() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("zandiro: standard input and output must be a terminal\n", stderr);
    return notATerminalStatus;
  }
  // The host lives inside the try block, so that whatever ends the run has given the terminal back
  // before it is caught.
  try {
    console::terminal::TerminalHost host(STDIN_FILENO, STDOUT_FILENO);
    console::Console console(host);
    flow::runProgram(console);
  } catch (const console::ProgramEnd& end) {
    return console::exitStatus(end.reason);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zandiro: %s\n", failure.what());
    return internalFailureStatus;
  } catch (...) {
    std::fputs("zandiro: unexpected failure\n", stderr);
    return internalFailureStatus;
  }
  return internalFailureStatus;  // runProgram ends only by a ProgramEnd
}
