// Test support: the screen as a user sees it (rows of text, runs of colours, the cursor) and runs
// of the program or of a piece of it on the scripted host.
#pragma once

#include <functional>
#include <string>

#include "console/console.h"
#include "console/scripted_host.h"

namespace testing_support {

// Row text with trailing blanks removed.
std::string rowText(const console::Screen& screen, int row);

// A row's colours as runs "foreground/background*count", blinking cells marked with a b:
// "14/0*21 0/7*11 14/0*48".
std::string rowColours(const console::Screen& screen, int row);

// The colour runs of the columns from..to of a row.
std::string cellColours(const console::Screen& screen, int row, int from, int to);

// All 25 rows, numbered, for failure messages.
std::string screenText(const console::Screen& screen);

struct Cursor {
  int row;
  int column;
  bool visible;
  bool operator==(const Cursor&) const = default;
};
Cursor cursorOf(const console::Screen& screen);

struct ScriptedRun {
  console::Screen screen;
  console::EndReason end;
  std::size_t keysLeft;
  bool typeAheadDiscarded;
};

// Runs a piece of the program against the script, from a blank screen with the starting colours.
ScriptedRun runScripted(const console::Script& script,
                        const std::function<void(console::Console&)>& body);

// Runs the whole program from start-up against the script.
ScriptedRun runWholeProgram(const console::Script& script);

}  // namespace testing_support
