// Mouse reports in the real program in tmux. A terminal that an earlier program left reporting
// sends one for every click, X10 reports with their three raw bytes among them; they reach the
// program in one write, as send-keys -H gives them here, and change nothing: no digit in a value,
// no key that ends a wait. And the program switches the reporting off when it takes the terminal,
// at start and again after a suspend.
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

void atTitle(TmuxSession& t) {
  ASSERT_TRUE(t.waitForText("PRESS <ENTER> TO CONTINUE")) << t.capture().dump();
  ASSERT_TRUE(t.waitUntilResting()) << t.capture().dump();
}

// The pCO2 entry with "4" typed.
void atPartlyTypedValue(TmuxSession& t) {
  ASSERT_NO_FATAL_FAILURE(atTitle(t));
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor({20, 22, true})) << t.capture().dump();
  t.type("A");
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor({6, 8, true})) << t.capture().dump();
  t.type("4");
  ASSERT_TRUE(t.waitForCursor({6, 9, true})) << t.capture().dump();
}

struct ReportCase {
  const char* name;
  std::function<void(TmuxSession&)> reach;
  std::string reports;  // in one write
  std::string typed;    // typed afterwards, "" for nothing
  Script model;         // the keys the program must have taken
};

void PrintTo(const ReportCase& c, std::ostream* out) {
  *out << c.name;
}

const Script valueTaken = Script().enter().line("A").line("45");

// X10 reports are `CSI M`, then the button, the column and the row, each 32 plus its value: a
// press of the left button is ' ', a release '#', the wheel '`'; column 8 is '(', row 6 '&'.
const ReportCase cases[] = {
    {"X10ClickOnTheEntry", atPartlyTypedValue, "\x1b[M (&\x1b[M#(&", "5\r", valueTaken},
    // Ctrl+press ('0') and Ctrl+release ('3') at column 20 ('4'), row 18 ('2').
    {"X10BytesThatLookLikeDigits", atPartlyTypedValue, "\x1b[M042\x1b[M342", "5\r", valueTaken},
    // From a terminal that wraps coordinates past 223, or xterm's 0 past its last one.
    {"X10BytesThatAreEscAndControlCodes", atPartlyTypedValue,
     std::string("\x1b[M\x1b\x7f\r\x1b[M\xff\0\x1b", 12), "5\r", valueTaken},
    {"SgrPressReleaseAndWheel", atPartlyTypedValue, "\x1b[<0;8;6M\x1b[<0;8;6m\x1b[<65;8;6M", "5\r",
     valueTaken},
    {"UrxvtPressAndRelease", atPartlyTypedValue, "\x1b[32;8;6M\x1b[35;8;6M", "5\r", valueTaken},
    // A report is no key: the title's wait for any key goes on.
    {"X10ClickOnTheTitle", atTitle, "\x1b[M ((\x1b[M#((", "", Script()},
};

class MouseReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(MouseReports, ChangeNothing) {
  const ReportCase& c = GetParam();
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(c.reach(tmux));
  tmux.sendBytes(c.reports);
  if (!c.typed.empty()) tmux.sendBytes(c.typed);
  ASSERT_TRUE(tmux.waitUntilResting()) << tmux.capture().dump();
  expectPaneShows(tmux, c.model);
}

INSTANTIATE_TEST_SUITE_P(InOneWrite,
                         MouseReports,
                         ::testing::ValuesIn(cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Polls until the pane's mouse reporting is on or off as asked.
bool waitForMouseReporting(TmuxSession& tmux, bool on) {
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (tmux.mouseReporting() != on) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

constexpr std::string_view reportingOn = "printf '\\033[?1002h\\033[?1006h'";

// A program run while zandiro was stopped leaves reporting on, and fg switches it off again; after
// Q it stays off (whether it was on before is not known), and a fresh start switches it off too.
TEST(MouseReporting, IsSwitchedOffAtStartAndAfterASuspend) {
  TmuxSession tmux(PaneShell::jobControl);
  ASSERT_NO_FATAL_FAILURE(atTitle(tmux));
  EXPECT_FALSE(tmux.mouseReporting());
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();

  tmux.press("C-z");
  ASSERT_TRUE(tmux.waitForText("Stopped")) << tmux.capture().dump();
  tmux.typeCommand(reportingOn);
  ASSERT_TRUE(waitForMouseReporting(tmux, true));
  tmux.typeCommand("fg");
  expectPaneShows(tmux, Script().enter());  // the menu again, the shell's lines gone
  EXPECT_FALSE(tmux.mouseReporting());

  tmux.type("Q");
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({1, 3, true})) << tmux.capture().dump();
  EXPECT_FALSE(tmux.mouseReporting());

  tmux.typeCommand(reportingOn);
  ASSERT_TRUE(waitForMouseReporting(tmux, true));
  tmux.typeCommand(programCommand());
  ASSERT_NO_FATAL_FAILURE(atTitle(tmux));
  EXPECT_FALSE(tmux.mouseReporting());
}

}  // namespace
}  // namespace e2e
