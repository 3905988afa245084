// How a run ends. Every end unwinds to the program's entry point as a ProgramEnd, so that the host
// gives the terminal back in one place. The ways of ending are listed once, below, with the name
// that the page and the test tools show and the exit status of the native program.
#pragma once

#include <array>
#include <string_view>

namespace console {

enum class EndReason {
  quit,        // the user answered Q
  breakKey,    // the break key was honoured
  fatalError,  // an Error report was printed
  // The keyboard went away: the end of input or an error on it, a terminal hung up, a console
  // window closed.
  inputGone,
  // The native program was started without a terminal or console to run in; no run began.
  notInteractive,
  failed,   // the program itself failed (an exception it did not expect)
  waiting,  // scripted runs only: the program asked for a key and none was left
};

struct ProgramEnd {
  EndReason reason;
};

struct Ending {
  EndReason reason;
  std::string_view name;
  int exitStatus;
};

// In the order of EndReason. The exit statuses are documented in the README and the manual page.
inline constexpr std::array<Ending, 7> endings = {{
    {EndReason::quit, "quit", 0},
    {EndReason::breakKey, "break", 130},
    {EndReason::fatalError, "fatal", 1},
    {EndReason::inputGone, "terminal-gone", 3},
    {EndReason::notInteractive, "not-a-terminal", 2},
    {EndReason::failed, "failed", 4},
    {EndReason::waiting, "waiting", 0},
}};

constexpr const Ending& endingOf(EndReason reason) {
  return endings[static_cast<std::size_t>(reason)];
}
constexpr int exitStatus(EndReason reason) {
  return endingOf(reason).exitStatus;
}
constexpr std::string_view reasonName(EndReason reason) {
  return endingOf(reason).name;
}

static_assert([] {
  for (std::size_t i = 0; i < endings.size(); ++i) {
    if (static_cast<std::size_t>(endings[i].reason) != i) return false;
  }
  return true;
}());

}  // namespace console
