// The entry point on Windows: ZANDIRO in the console window it was started in. Every way a run
// ends arrives here, after the Windows console host has given the console back.
//
// The exit status of each ending is in console/program_end.h; a closed console window ends the
// run as a terminal that went away does. A console window that closes with the program keeps the
// last screen of a break, an Error report or a failure until a key (hosts/windows/owned_console.h).
#include <windows.h>

#include <cstdio>

#include "app/command_line.h"
#include "app/run_to_end.h"
#include "hosts/windows/console_title.h"
#include "hosts/windows/owned_console.h"
#include "hosts/windows/windows_host.h"

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = app::answeredCommandLine(argc, argv, app::Conventions::windows))
    return *status;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!isConsole(input) || !isConsole(output)) {
    std::fputs("zandiro: standard input and output must be a console\n", stderr);
    return console::exitStatus(console::EndReason::notInteractive);
  }
  hosts::windows::ConsoleTitle title;
  const app::RunEnd end = app::runToEnd([&] { return hosts::windows::WindowsHost(input, output); });
  const int status = app::exitStatusOf(end);
  // A window that closes with the program keeps its last screen until the user has read it.
  if (hosts::windows::waitsForClosingKey(end.reason, hosts::windows::consoleOwnedAlone())) {
    hosts::windows::waitForClosingKey(input, output, title);
  }
  return status;
}
