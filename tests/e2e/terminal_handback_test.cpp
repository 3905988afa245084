// The terminal comes back as it was found on every way the program ends by itself, with the last
// screen left standing and the documented exit status; and closing the terminal ends the program.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

// From the title to the menu prompt, where each case goes on.
void toMenuPrompt(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();
}

struct EndCase {
  const char* name;
  std::function<void(TmuxSession&)> keys;  // at the menu prompt
  int status;
  int row;  // a row of the screen the program leaves: its text and the colours of its characters
  const char* text;
  const char* colours;
  PaneCursor cursor;
};

const EndCase endCases[] = {
    {"QuitAtTheMenu",
     [](TmuxSession& t) {
       t.type("Q");
       t.press("Enter");
     },
     0,
     20,
     "",
     "",
     {1, 1, true}},
    {"BreakAtTheMenuPrompt",
     [](TmuxSession& t) { t.press("C-c"); },
     130,
     20,
     "Your choice (D/A/Q)?",
     "11/0",
     {20, 22, true}},
    // The entry's line end, then the report's: one empty row between them.
    {"FatalErrorForAValueTooLarge",
     [](TmuxSession& t) {
       t.type("A");
       t.press("Enter");
       ASSERT_TRUE(t.waitForCursor({6, 8, true})) << t.capture().dump();
       t.type("1E39");
       t.press("Enter");
     },
     1,
     8,
     "Error 6  at pgm-ctr: 21",
     "7/0",
     {8, 25, true}},
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

class ProgramEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnds, GivesTheTerminalBackAsFound) {
  const EndCase& c = GetParam();
  TmuxSession tmux;
  toMenuPrompt(tmux);
  c.keys(tmux);

  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << "the program did not end\n" << tmux.capture().dump();
  EXPECT_EQ(*status, c.status);
  EXPECT_FALSE(tmux.settingsBefore().empty());
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());

  const PaneScreen left = tmux.capture();
  EXPECT_EQ(left.rowText(c.row), c.text) << left.dump();
  EXPECT_EQ(left.textColours(c.row), c.colours);
  EXPECT_EQ(tmux.cursor(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramEnds, ::testing::ValuesIn(endCases), [](const auto& info) {
  return std::string(info.param.name);
});

TEST(ProgramEnds, EndsByItselfWhenItsTerminalIsClosed) {
  TmuxSession tmux;
  toMenuPrompt(tmux);
  const int pid = tmux.programPid();
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(processAlive(pid));

  tmux.killPane();
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (processAlive(pid) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_FALSE(processAlive(pid)) << "zandiro " << pid << " still runs after its pane was killed";
}

TEST(ProgramEnds, WithoutATerminalSaysSoInOneLineAndTouchesNothing) {
  const std::filesystem::path message =
      std::filesystem::temp_directory_path() / ("zandiro-e2e-stderr-" + std::to_string(getpid()));
  const std::string command =
      programCommand() + " < /dev/null > /dev/null 2> '" + message.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(message);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(message);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(text, "zandiro: standard input and output must be a terminal\n");
}

}  // namespace
}  // namespace e2e
