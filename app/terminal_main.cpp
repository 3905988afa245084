// The entry point: ZANDIRO on the terminal it was started in. Every way a run ends arrives here,
// after the terminal host has given the terminal back.
//
// The exit status of each ending is in console/program_end.h. SIGTERM, SIGHUP and SIGQUIT end it
// by that same signal, once the terminal is given back.
#include <unistd.h>
#include <cstdio>

#include "app/command_line.h"
#include "app/run_to_end.h"
#include "hosts/terminal/terminal_host.h"

int main(int argc, char** argv) {
  if (const auto status = app::answeredCommandLine(argc, argv, app::Conventions::posix))
    return *status;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("zandiro: standard input and output must be a terminal\n", stderr);
    return console::exitStatus(console::EndReason::notInteractive);
  }
  return app::exitStatusOf(
      app::runToEnd([] { return hosts::terminal::TerminalHost(STDIN_FILENO, STDOUT_FILENO); }));
}
