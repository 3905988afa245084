// The options, the usage text and the version, and how the arguments choose between them.
#include "app/command_line.h"

#include <cstdio>
#include <vector>

namespace app {
namespace {

#ifndef ZANDIRO_VERSION
#error "the build gives the program's version as ZANDIRO_VERSION"
#endif

std::string_view programName(Conventions conventions) {
  return conventions == Conventions::windows ? "zandiro.exe" : "zandiro";
}

// The text is one string for both systems; the conventions only switch the program's name, the /?
// entries, the word for the screen and where the manual is found.
std::string usage(Conventions conventions) {
  const std::string name(programName(conventions));
  const bool windows = conventions == Conventions::windows;
  return "Usage: " + name + (windows ? " [--help | /? | --version]\n" : " [--help | --version]\n") +
         "\n"
         "ZANDIRO is an interactive 80x25 text-screen aid for interpreting an arterial\n"
         "blood gas with the serum electrolytes. Without arguments it starts its screen\n"
         "in the " +
         (windows ? "console window" : "terminal") +
         " it was started in.\n"
         "\n"
         "Options:\n"
         "  --help     show this help and end\n" +
         (windows ? "  /?         the same\n" : "") +
         "  --version  show the version and the licence and end\n"
         "\n"
         "The manual: " +
         (windows ? "README.txt beside " + name : std::string("man zandiro")) + "\n";
}

std::string version() {
  // ZANDIRO_VERSION has to be a quoted string literal, since it is joined to its neighbours at
  // compile time.
  return "ZANDIRO " ZANDIRO_VERSION
         "\n"
         "Copyright (c) 2026 The ZANDIRO authors; free software under the MIT License.\n";
}

// The match is exact and case-sensitive. Under the posix conventions /? is no request for help and
// so is refused as unknown.
bool asksForHelp(std::string_view argument, Conventions conventions) {
  return argument == "--help" || (conventions == Conventions::windows && argument == "/?");
}

}  // namespace

// Every argument is checked before anything is answered, so one unknown argument refuses the whole
// line: "--help foo" gives status 2 and no usage text. With several unknown ones, the first is
// named.
CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    Conventions conventions) {
  if (arguments.empty()) return {};
  bool help = false;
  for (const std::string_view argument : arguments) {
    if (asksForHelp(argument, conventions)) {
      // Only noted here, not answered, so that the arguments after it are still checked. Help wins
      // over --version in either order.
      help = true;
    } else if (argument != "--version") {
      const std::string name(programName(conventions));
      CommandLineAnswer refused;
      refused.run = false;
      refused.status = usageErrorStatus;
      refused.errors = name + ": unknown argument '" + std::string(argument) + "'\n" + "Try '" +
                       name + " --help' for the options.\n";
      return refused;
    }
  }
  // The status keeps its default of 0, which sets this answer apart from a refusal.
  CommandLineAnswer answered;
  answered.run = false;
  answered.output = help ? usage(conventions) : version();
  return answered;
}

std::optional<int> answeredCommandLine(int argc, const char* const* argv, Conventions conventions) {
  // Skips the program's name; with an argc of 0 the range is empty and the screen starts.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLineAnswer answer = answerCommandLine(arguments, conventions);
  // An empty optional means run; a status of 0 is still a value, so --help ends the program too.
  if (answer.run) return std::nullopt;
  std::fputs(answer.output.c_str(), stdout);
  std::fputs(answer.errors.c_str(), stderr);
  std::fflush(stdout);
  return answer.status;
}

}  // namespace app
