// Pasting into the real program in tmux, the way a terminal with bracketed paste pastes
// (paste-buffer -p): a laboratory row of values between Tabs fills the value entries one by one,
// while a Tab typed stays an ignored key. And bracketed paste is the program's only while it has
// the terminal: after Q, the break or Ctrl+Z, a paste into the next program comes without the
// bracket codes, also when a signal or a crash ended it.
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "console/scripted_host.h"
#include "tests/e2e/scripted_model.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using console::Script;

const Script atEntry = Script().enter().line("A");

// From the title to the pCO2 entry, the program at rest there (when it runs straight in the pane,
// where its rest can be watched).
void toValueEntry(TmuxSession& t, bool watchRest = true) {
  ASSERT_TRUE(t.waitForText("PRESS <ENTER> TO CONTINUE")) << t.capture().dump();
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor({20, 22, true})) << t.capture().dump();
  t.type("A");
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor({6, 8, true})) << t.capture().dump();
  if (watchRest) {
    ASSERT_TRUE(t.waitUntilResting()) << t.capture().dump();
  }
}

struct PasteCase {
  const char* name;
  std::string pasted;
  Script model;  // the keys the program must have taken from the value entry on
};

void PrintTo(const PasteCase& c, std::ostream* out) {
  *out << c.name;
}

const PasteCase pasteCases[] = {
    // Five values, the last one left for the user to end with Enter.
    {"LaboratoryRowBetweenTabs", "40\t7.40\t140\t100\t24",
     Script(atEntry).line("40").line("7.40").line("140").line("100").type("24")},
    {"ColumnWithCrLfAndRunsOfSeparators", "\r\n40\r\n\r\n7.40\t\t140\n100\r24\r\n",
     Script(atEntry).line("40").line("7.40").line("140").line("100").line("24")},
    // A paste longer than the entries goes on into the question after them.
    {"RowAndTheAnswerToTheQuestion", "30\t7.30\t140\t100\t15\tY\t",
     Script(atEntry).line("30").line("7.30").line("140").line("100").line("15").line("Y")},
    // Esc, Backspace and the rest of the control characters in a paste are no keys.
    {"ControlCharactersAreNoKeys", "4\x1b\x7f\b0\t7.4", Script(atEntry).line("40").type("7.4")},
};

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, FillsTheValueEntries) {
  const PasteCase& c = GetParam();
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(toValueEntry(tmux));
  tmux.pasteBracketed(c.pasted);
  ASSERT_TRUE(tmux.waitUntilResting()) << tmux.capture().dump();
  expectPaneShows(tmux, c.model);
}

INSTANTIATE_TEST_SUITE_P(Bracketed, Paste, ::testing::ValuesIn(pasteCases), [](const auto& test) {
  return std::string(test.param.name);
});

// GNU screen between the terminal and the program passes the request for bracketed paste out and
// the paste's brackets in, so the row fills the entries there too.
TEST(Paste, InsideScreenFillsTheValueEntries) {
  TmuxSession tmux(PaneShell::insideScreen);
  ASSERT_NO_FATAL_FAILURE(toValueEntry(tmux, false));
  tmux.pasteBracketed("40\t7.40\t140\t100\t24");
  expectPaneShows(tmux, Script(atEntry).line("40").line("7.40").line("140").line("100").type("24"));
}

// Typed rather than pasted, a Tab is a key that the entry ignores, as it always was.
TEST(Paste, ATypedTabIsIgnoredByTheEntry) {
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(toValueEntry(tmux));
  tmux.type("40");
  tmux.press("Tab");
  tmux.type("7");
  ASSERT_TRUE(tmux.waitUntilResting()) << tmux.capture().dump();
  expectPaneShows(tmux, Script(atEntry).type("407"));
}

// What `cat -v` at the shell's prompt, on a cleared screen, shows of a bracketed paste: the pasted
// line, with the bracket codes (^[[200~) around it only if the terminal was left asking for them;
// first as the terminal echoes it, then as cat writes it out.
void expectPasteWithoutBrackets(TmuxSession& tmux) {
  tmux.typeCommand("clear; cat -v");
  ASSERT_TRUE(tmux.waitForCursor({1, 1, true})) << tmux.capture().dump();
  ASSERT_TRUE(tmux.waitForRow(1, "")) << tmux.capture().dump();
  tmux.pasteBracketed("7.40");
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({3, 1, true})) << tmux.capture().dump();
  const PaneScreen pane = tmux.capture();
  EXPECT_EQ(pane.rowText(1), "7.40") << pane.dump();
  EXPECT_EQ(pane.rowText(2), "7.40") << pane.dump();
  tmux.press("C-d");
}

struct EndCase {
  const char* name;
  std::function<void(TmuxSession&)> end;  // at the pCO2 entry
  int promptRow;                          // where the shell's prompt then stands; 0: anywhere
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

const EndCase endCases[] = {
    {"AfterQ",
     [](TmuxSession& t) {
       t.pasteBracketed("1\t2\t3\t4\t5\t");
       ASSERT_TRUE(t.waitForText("ARE ALL VALUES CORRECT")) << t.capture().dump();
       t.type("Q");
       t.press("Enter");
     },
     1},
    {"AfterTheBreak", [](TmuxSession& t) { t.press("C-c"); }, 7},
    // Ended by a signal: through the main flow, and by a crash, through the emergency restore. The
    // crash is an abort, which the sanitizers' builds leave to the program's own handler, as they
    // do not a segmentation fault.
    {"AfterSIGTERM", [](TmuxSession& t) { kill(t.programPid(), SIGTERM); }, 0},
    {"AfterSIGABRT", [](TmuxSession& t) { kill(t.programPid(), SIGABRT); }, 0},
};

class PasteAfterTheEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(PasteAfterTheEnd, ReachesTheNextProgramWithoutBracketCodes) {
  const EndCase& c = GetParam();
  TmuxSession tmux(PaneShell::jobControl);
  ASSERT_NO_FATAL_FAILURE(toValueEntry(tmux));
  c.end(tmux);
  if (c.promptRow != 0) {
    ASSERT_TRUE(tmux.waitForCursor({c.promptRow, 3, true})) << tmux.capture().dump();
  } else {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (tmux.programPid() != 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    ASSERT_EQ(tmux.programPid(), 0) << tmux.capture().dump();
  }
  ASSERT_NO_FATAL_FAILURE(expectPasteWithoutBrackets(tmux));
}

INSTANTIATE_TEST_SUITE_P(Ends,
                         PasteAfterTheEnd,
                         ::testing::ValuesIn(endCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Stopped by Ctrl+Z, the program gives bracketed paste back with the terminal; fg takes it again,
// and a row pasted then fills the entries.
TEST(PasteAfterTheEnd, IsOffWhileStoppedAndOnAgainAfterFg) {
  TmuxSession tmux(PaneShell::jobControl);
  ASSERT_NO_FATAL_FAILURE(toValueEntry(tmux));
  tmux.press("C-z");
  ASSERT_TRUE(tmux.waitForText("Stopped")) << tmux.capture().dump();
  ASSERT_NO_FATAL_FAILURE(expectPasteWithoutBrackets(tmux));

  tmux.typeCommand("fg");
  expectPaneShows(tmux, atEntry);
  tmux.pasteBracketed("40\t7.40\t140\t100\t24");
  ASSERT_TRUE(tmux.waitUntilResting()) << tmux.capture().dump();
  expectPaneShows(tmux, Script(atEntry).line("40").line("7.40").line("140").line("100").type("24"));
}

}  // namespace
}  // namespace e2e
