// The command line: each argument list and what it answers, on each system's conventions.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace {

using app::Conventions;

// One row of the table below: an argument list with its conventions, and the answer expected for
// it.
struct Case {
  // Only labels a failure message; the call under test never receives it.
  const char* name;
  // The program's own name is not among them, so a start without arguments is an empty list. The
  // views point at string literals, which live as long as the program.
  std::vector<std::string_view> arguments;
  Conventions conventions;
  // When true, the loop compares nothing further, so the status and both texts of such a row are
  // not checked.
  bool run;
  int status;
  const char* outputStart;  // what standard output starts with ("" for nothing)
  const char* errors;       // standard error, whole
};

// Just the first line of each usage text, enough for the prefix comparison; the second test reads
// further into both.
const char* const posixUsage = "Usage: zandiro [--help | --version]\n";
const char* const windowsUsage = "Usage: zandiro.exe [--help | /? | --version]\n";
const char* const version =
    "ZANDIRO 1.0\n"
    "Copyright (c) 2026 The ZANDIRO authors; free software under the MIT License.\n";

// An unknown argument outweighs a known one: {"--help", "x"} expects status 2, no output and an
// error naming 'x'. Among known options the order does not matter, as --help after --version still
// gives the usage.
const Case cases[] = {
    {"no argument starts the screen", {}, Conventions::posix, true, 0, "", ""},
    {"--help", {"--help"}, Conventions::posix, false, 0, posixUsage, ""},
    {"--version", {"--version"}, Conventions::posix, false, 0, version, ""},
    {"--help wins over --version",
     {"--version", "--help"},
     Conventions::posix,
     false,
     0,
     posixUsage,
     ""},
    {"an unknown option",
     {"--bogus"},
     Conventions::posix,
     false,
     2,
     "",
     "zandiro: unknown argument '--bogus'\nTry 'zandiro --help' for the options.\n"},
    {"an unknown argument after a known one is still refused",
     {"--help", "x"},
     Conventions::posix,
     false,
     2,
     "",
     "zandiro: unknown argument 'x'\nTry 'zandiro --help' for the options.\n"},
    {"options are written in full and in lower case",
     {"-h"},
     Conventions::posix,
     false,
     2,
     "",
     "zandiro: unknown argument '-h'\nTry 'zandiro --help' for the options.\n"},
    {"--HELP",
     {"--HELP"},
     Conventions::posix,
     false,
     2,
     "",
     "zandiro: unknown argument '--HELP'\nTry 'zandiro --help' for the options.\n"},
    {"an empty argument",
     {""},
     Conventions::posix,
     false,
     2,
     "",
     "zandiro: unknown argument ''\nTry 'zandiro --help' for the options.\n"},
    {"/? is no option on POSIX systems",
     {"/?"},
     Conventions::posix,
     false,
     2,
     "",
     "zandiro: unknown argument '/?'\nTry 'zandiro --help' for the options.\n"},
    {"/? on Windows", {"/?"}, Conventions::windows, false, 0, windowsUsage, ""},
    {"--help on Windows", {"--help"}, Conventions::windows, false, 0, windowsUsage, ""},
    {"--version on Windows", {"--version"}, Conventions::windows, false, 0, version, ""},
    {"an unknown option on Windows",
     {"/x"},
     Conventions::windows,
     false,
     2,
     "",
     "zandiro.exe: unknown argument '/x'\nTry 'zandiro.exe --help' for the options.\n"},
};

TEST(CommandLine, AnswersEachArgumentList) {
  for (const Case& c : cases) {
    const app::CommandLineAnswer answer = app::answerCommandLine(c.arguments, c.conventions);
    EXPECT_EQ(answer.run, c.run) << c.name;
    if (c.run) continue;
    EXPECT_EQ(answer.status, c.status) << c.name;
    // substr stops at the end of a shorter output, so a text cut short fails the comparison
    // instead of throwing.
    EXPECT_EQ(answer.output.substr(0, std::string_view(c.outputStart).size()), c.outputStart)
        << c.name << "\n"
        << answer.output;
    // An empty prefix matches any output: substr(0, 0) is always "". Rows that expect silence
    // therefore need this check of the whole text.
    if (*c.outputStart == '\0') {
      EXPECT_EQ(answer.output, "") << c.name;
    }
    // Compared whole, so rows answered with status 0 must also leave standard error empty.
    EXPECT_EQ(answer.errors, c.errors) << c.name;
  }
}

// The whole usage text: what the program is, its options, and where its manual is.
TEST(CommandLine, TheUsageSaysWhatTheProgramIsItsOptionsAndWhereTheManualIs) {
  const std::vector<std::string_view> help = {"--help"};
  // Every character counts here, line breaks and column spacing included; a change of wording in
  // the usage has to be repeated in this literal.
  EXPECT_EQ(app::answerCommandLine(help, Conventions::posix).output,
            "Usage: zandiro [--help | --version]\n"
            "\n"
            "ZANDIRO is an interactive 80x25 text-screen aid for interpreting an arterial\n"
            "blood gas with the serum electrolytes. Without arguments it starts its screen\n"
            "in the terminal it was started in.\n"
            "\n"
            "Options:\n"
            "  --help     show this help and end\n"
            "  --version  show the version and the licence and end\n"
            "\n"
            "The manual: man zandiro\n");
  // A std::string of its own, since the answer is a temporary that ends with this statement while
  // the text is searched three times below.
  const std::string windows = app::answerCommandLine(help, Conventions::windows).output;
  // Only the passages particular to Windows are looked for: the extra option, the console window
  // in place of the terminal, and the manual's place. The closing newline makes sure nothing
  // follows on the option's line.
  EXPECT_NE(windows.find("  /?         the same\n"), std::string::npos) << windows;
  EXPECT_NE(windows.find("in the console window it was started in.\n"), std::string::npos);
  EXPECT_NE(windows.find("The manual: README.txt beside zandiro.exe\n"), std::string::npos);
}

}  // namespace
