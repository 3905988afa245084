// The terminal comes back as it was found on every way the program ends by itself, with the last
// screen left standing and the documented exit status; and closing the terminal ends the program.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/e2e/end_cases.h"
#include "tests/e2e/process_watch.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

// How long the program may take to answer a key.
constexpr std::chrono::milliseconds stepTimeout = 5s;

// From the title to the menu prompt, where each case goes on.
void toMenuPrompt(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();
}

class ProgramEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnds, GivesTheTerminalBackAsFound) {
  const EndCase& c = GetParam();
  TmuxSession tmux;
  toMenuPrompt(tmux);
  c.keys(tmux, stepTimeout);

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

INSTANTIATE_TEST_SUITE_P(Ends, ProgramEnds, ::testing::ValuesIn(endCases), [](const auto& test) {
  return std::string(test.param.name);
});

// The cells in any colour but the terminal's own, as "row,column" (the first few).
std::string cellsInProgramColours(const PaneScreen& pane) {
  std::string found;
  int count = 0;
  for (std::size_t r = 0; r < pane.rows.size(); ++r) {
    for (std::size_t c = 0; c < pane.rows[r].size(); ++c) {
      if (pane.rows[r][c].colour == Colour{}) continue;
      if (++count <= 5) found += std::to_string(r + 1) + "," + std::to_string(c + 1) + " ";
    }
  }
  if (count > 5) found += "and " + std::to_string(count - 5) + " more";
  return found;
}

// Q clears the screen before the end, and the terminal is given back as clear, but in its own
// colours: on a light theme the shell's lines after the program would otherwise stand in strips
// of those colours on the program's black, with the cursor in a colour left over.
struct QuitCase {
  const char* name;
  std::function<void(TmuxSession&)> keys;  // at the menu prompt
};

const QuitCase quitCases[] = {
    {"AtTheMenu",
     [](TmuxSession& t) {
       t.type("Q");
       t.press("Enter");
     }},
    {"AtTheValuesConfirmation",
     [](TmuxSession& t) {
       for (const char* line : {"A", "40", "7.4", "140", "104", "24", "Q"}) {
         t.type(line);
         t.press("Enter");
       }
     }},
};

void PrintTo(const QuitCase& c, std::ostream* out) {
  *out << c.name;
}

class Quit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(Quit, GivesTheTerminalBackClearedInItsOwnColours) {
  const QuitCase& c = GetParam();
  TmuxSession tmux;
  toMenuPrompt(tmux);
  c.keys(tmux);
  ASSERT_EQ(tmux.waitForExit(), 0) << tmux.capture().dump();
  const PaneScreen left = tmux.capture();
  EXPECT_EQ(cellsInProgramColours(left), "") << left.dump();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(left.rowText(row), "") << row << "\n" << left.dump();
  }
  EXPECT_EQ(tmux.cursor(), (PaneCursor{1, 1, true}));
}

// What the shell writes afterwards stands in the terminal's colours too, the rest of each row
// with it.
TEST_P(Quit, LeavesTheShellsLinesInTheTerminalsColours) {
  const QuitCase& c = GetParam();
  TmuxSession tmux(PaneShell::jobControl);
  toMenuPrompt(tmux);
  c.keys(tmux);
  ASSERT_TRUE(tmux.waitForCursor({1, 3, true})) << tmux.capture().dump();
  tmux.typeCommand("echo after");
  ASSERT_TRUE(tmux.waitForCursor({3, 3, true})) << tmux.capture().dump();
  const PaneScreen after = tmux.capture();
  EXPECT_EQ(after.rowText(1), "$ echo after") << after.dump();
  EXPECT_EQ(after.rowText(2), "after");
  EXPECT_EQ(cellsInProgramColours(after), "") << after.dump();
}

INSTANTIATE_TEST_SUITE_P(Ends, Quit, ::testing::ValuesIn(quitCases), [](const auto& test) {
  return std::string(test.param.name);
});

// What the user sees at the shell afterwards: its prompt at the start of a row of its own, never
// glued to the program's last row ("pCO2 = 12$ "), and after Q at the top of the cleared screen.
class ShellPrompt : public ::testing::TestWithParam<EndCase> {};

TEST_P(ShellPrompt, StartsAtColumnOneOfARowOfItsOwn) {
  const EndCase& c = GetParam();
  const int promptRow = c.cursor.row;
  TmuxSession tmux(PaneShell::jobControl);
  toMenuPrompt(tmux);
  c.keys(tmux, stepTimeout);

  ASSERT_TRUE(tmux.waitForCursor({promptRow, 3, true})) << tmux.capture().dump();
  const PaneScreen after = tmux.capture();
  if (c.row != promptRow) {
    EXPECT_EQ(after.rowText(c.row), c.text) << after.dump();
  }
  EXPECT_EQ(after.rowText(promptRow), "$") << after.dump();
  EXPECT_EQ(after.textColours(promptRow), "d/d");  // attributes reset before the prompt
  // A command line longer than the rest of the row is shown where the shell put it.
  const std::string command = "echo " + std::string(80, 'x');
  tmux.type(command);
  ASSERT_TRUE(tmux.waitForRow(promptRow + 1, std::string(7, 'x'))) << tmux.capture().dump();
  EXPECT_EQ(tmux.capture().rowText(promptRow), "$ " + command.substr(0, 78));
}

INSTANTIATE_TEST_SUITE_P(Ends, ShellPrompt, ::testing::ValuesIn(endCases), [](const auto& test) {
  return std::string(test.param.name);
});

TEST(ProgramEnds, EndsByItselfWhenItsTerminalIsClosed) {
  TmuxSession tmux;
  toMenuPrompt(tmux);
  const int pid = tmux.programPid();
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(processAlive(pid));

  tmux.killPane();
  untilGone(pid);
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
