// The end-to-end tests under Wine: the Windows build's programs they run, as the environment names
// them (tests/wine/run_e2e.sh sets it from the Windows build), and what they read from outside
// the program: the console's cells and the console's state before and after the run, which the
// helper zandiro_console_probe.exe (tests/wine/console_probe.cpp) reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/e2e/tmux_session.h"

namespace e2e::wine {

struct WinePrograms {
  std::string wineRun;  // tools/wine-run
  std::string prefix;   // the Windows build's Wine prefix
  std::string zandiro;  // zandiro.exe
  std::string probe;    // zandiro_console_probe.exe
};

// From ZANDIRO_WINE_RUN, ZANDIRO_WINE_PREFIX, ZANDIRO_WINE_PROGRAM and ZANDIRO_WINE_PROBE; throws
// std::runtime_error naming the one that is missing.
const WinePrograms& winePrograms();

// What the console of the running program holds in its window, 80x25: the characters with their
// colours, and the cursor; none when it cannot be read (the program has not started or has
// ended). The program is the one the session's probe started (its process id in program-pid).
struct ConsoleView {
  PaneScreen screen;
  PaneCursor cursor;
};
std::optional<ConsoleView> readConsole(const TmuxSession& session);

// Writes a paste of `text` into the input of the running program's console, as a Windows console
// pastes (the probe's `paste`: each character's key pressed and let go, all written at once);
// \t, \r and \n in `text` as the two characters are a Tab, a CR and a LF. Whether it was written.
bool pasteIntoConsole(const TmuxSession& session, std::string_view text);

// A Windows program of the build run through Wine from the test, its standard input from
// /dev/null; its exit status, with what it wrote on standard output and standard error.
struct ProgramRun {
  int status;
  std::string output;
};
ProgramRun runWindowsProgram(const std::string& program, const std::string& arguments);

}  // namespace e2e::wine
