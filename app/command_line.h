// The program's command line, the same for every entry point that has one: --help and --version
// answer on standard output and end at once, anything else is refused on standard error, and
// only a command line without arguments starts the screen. Plain C++, so that the unit tests
// check it on any build.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

// How the entry point's system writes its options: Windows also takes /? for help, and its
// program and manual have other names.
enum class Conventions { posix, windows };

// The exit status of a command line that is refused.
inline constexpr int usageErrorStatus = 2;

// What the program does with its arguments (those after the program's name).
struct CommandLineAnswer {
  bool run = true;     // no argument: start the screen; the rest is unused
  int status = 0;      // otherwise the exit status,
  std::string output;  // what goes to standard output
  std::string errors;  // and what to standard error
};

CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    Conventions conventions);

// For the top of main: answers the command line, writing what it says to standard output and
// standard error; the exit status when the program is to end there, none when it is to run.
std::optional<int> answeredCommandLine(int argc, const char* const* argv, Conventions conventions);

}  // namespace app
