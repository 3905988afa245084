// Test support: screen dumps and scripted runs.
#include "tests/screen_dump.h"

#include "console/break_request.h"
#include "flow/screens.h"

namespace testing_support {

std::string rowText(const console::Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= console::columns; ++column) {
    text.push_back(screen.at(row, column).character);
  }
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the erase removes
  // the whole text and the row reads as "".
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string cellColours(const console::Screen& screen, int row, int from, int to) {
  std::string runs;
  auto label = [](const console::Cell& c) {
    return std::to_string(c.foreground) + "/" + std::to_string(c.background) + (c.blink ? "b" : "");
  };
  int column = from;
  while (column <= to) {
    const std::string current = label(screen.at(row, column));
    int count = 0;
    // The first comparison succeeds by construction, so each run counts at least one cell and the
    // outer loop moves on. Blinking is part of the label, so a blinking cell ends a run of the
    // same two colours.
    while (column <= to && label(screen.at(row, column)) == current) {
      ++count;
      ++column;
    }
    if (!runs.empty()) runs += ' ';
    runs += current + "*" + std::to_string(count);
  }
  return runs;
}

std::string rowColours(const console::Screen& screen, int row) {
  return cellColours(screen, row, 1, console::columns);
}

std::string screenText(const console::Screen& screen) {
  std::string text;
  for (int row = 1; row <= console::rows; ++row) {
    text.append(row < 10 ? " " : "").append(std::to_string(row)).append("|");
    text.append(rowText(screen, row)).append("\n");
  }
  return text;
}

Cursor cursorOf(const console::Screen& screen) {
  return {screen.state.cursorRow, screen.state.cursorColumn, screen.state.cursorVisible};
}

ScriptedRun runScripted(const console::Script& script,
                        const std::function<void(console::Console&)>& body) {
  // The break flag is a global that outlives the host and console, so it is cleared before and
  // after the run to keep one test's break from reaching the next.
  console::breakRequested = false;
  console::ScriptedHost host(script);
  console::Console console(host);
  console::EndReason end = console::EndReason::waiting;
  try {
    body(console);
    // A body that simply returns counts as waiting; other reasons arrive through the ProgramEnd
    // exception.
    end = console::EndReason::waiting;
  } catch (const console::ProgramEnd& e) {
    end = e.reason;
  }
  console::breakRequested = false;
  // The screen is copied out here because the console and host are locals that end with this
  // function.
  return {console.screen, end, host.keysLeft(), host.typeAheadDiscarded()};
}

ScriptedRun runWholeProgram(const console::Script& script) {
  return runScripted(script, [](console::Console& c) { flow::runProgram(c); });
}

}  // namespace testing_support
