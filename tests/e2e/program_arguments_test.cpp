// The real program's command line: --help and --version answer on standard output, piped or in a
// terminal, without starting the screen; an unknown argument is refused on standard error with
// status 2.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

struct Finished {
  int status = -1;
  std::string output;
  std::string errors;
};

// The program with the arguments, its standard output into a pipe (as `| cat` gives it), its
// standard error into a file, and standard input from nothing.
Finished runPiped(const std::string& arguments) {
  const std::filesystem::path errors = std::filesystem::temp_directory_path() /
                                       ("zandiro-e2e-arguments-" + std::to_string(getpid()));
  const std::string command =
      programCommand() + " " + arguments + " < /dev/null 2> " + shellQuoted(errors.string());
  Finished run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errors);
  run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(errors);
  return run;
}

TEST(ProgramArguments, HelpPipedPrintsTheUsageAndEndsWithStatus0) {
  const Finished run = runPiped("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.rfind("Usage: zandiro [--help | --version]\n", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("The manual: man zandiro\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, "");
}

TEST(ProgramArguments, VersionPipedPrintsTheVersionAndTheLicence) {
  const Finished run = runPiped("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "ZANDIRO 1.0\n"
            "Copyright (c) 2026 The ZANDIRO authors; free software under the MIT License.\n");
  EXPECT_EQ(run.errors, "");
}

TEST(ProgramArguments, AnUnknownArgumentIsRefusedWithStatus2) {
  const Finished run = runPiped("--bogus");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "zandiro: unknown argument '--bogus'\n"
            "Try 'zandiro --help' for the options.\n");
}

// In a terminal the answer is the same, written where the shell is, and no screen is drawn: the
// shell's prompt comes straight after it.
TEST(ProgramArguments, InATerminalTheyAnswerWithoutStartingTheScreen) {
  TmuxSession tmux(PaneShell::jobControl);
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();
  tmux.type("Q");
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({1, 3, true})) << tmux.capture().dump();

  // A short name for the program, so that each command line fits its row; each output then starts
  // on a cleared screen.
  tmux.typeCommand("z() { " + programCommand() + " \"$@\"; }");
  tmux.typeCommand("clear; z --version; echo status $?");
  ASSERT_TRUE(tmux.waitForRow(4, "$")) << tmux.capture().dump();
  const PaneScreen version = tmux.capture();
  EXPECT_EQ(version.rowText(1), "ZANDIRO 1.0") << version.dump();
  EXPECT_EQ(version.rowText(2),
            "Copyright (c) 2026 The ZANDIRO authors; free software under the MIT License.");
  EXPECT_EQ(version.rowText(3), "status 0");

  tmux.typeCommand("clear; z --bogus; echo status $?");
  ASSERT_TRUE(tmux.waitForRow(4, "$")) << tmux.capture().dump();
  const PaneScreen refused = tmux.capture();
  EXPECT_EQ(refused.rowText(1), "zandiro: unknown argument '--bogus'") << refused.dump();
  EXPECT_EQ(refused.rowText(2), "Try 'zandiro --help' for the options.");
  EXPECT_EQ(refused.rowText(3), "status 2");
}

}  // namespace
}  // namespace e2e
