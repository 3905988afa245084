// What can happen to the real program on its terminal besides the user's keys: the signals that
// end it and the break key at each kind of wait, a suspend and the ways it goes on afterwards, a
// resize below 80x25 and back, and the terminal closed under it. Each time the terminal's
// settings come back as they were found, the exit status is the documented one, the pane holds
// nothing but printable text, and while the program waits it uses no CPU.
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include "console/scripted_host.h"
#include "tests/e2e/fault_record.h"
#include "tests/e2e/process_watch.h"
#include "tests/e2e/scripted_model.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using console::Script;

constexpr PaneCursor menuPrompt{20, 22, true};
constexpr PaneCursor firstValue{6, 8, true};
constexpr PaneCursor codePrompt{10, 25, true};
constexpr PaneCursor listKeyPrompt{22, 50, false};

void reachTitle(TmuxSession& t) {
  ASSERT_TRUE(t.waitForText("PRESS <ENTER> TO CONTINUE")) << t.capture().dump();
}

void reachMenuPrompt(TmuxSession& t) {
  ASSERT_NO_FATAL_FAILURE(reachTitle(t));
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor(menuPrompt)) << t.capture().dump();
}

void reachValueEntry(TmuxSession& t) {
  ASSERT_NO_FATAL_FAILURE(reachMenuPrompt(t));
  t.type("A");
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor(firstValue)) << t.capture().dump();
}

// The MAK list with its "PRESS <ENTER> TO CONTINUE" over the last line.
void reachDifferentialList(TmuxSession& t) {
  ASSERT_NO_FATAL_FAILURE(reachMenuPrompt(t));
  t.type("D");
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor(codePrompt)) << t.capture().dump();
  t.type("MAK");
  t.press("Enter");
  ASSERT_TRUE(t.waitForRow(22, "   POST-STARVATION FEEDIPRESS <ENTER> TO CONTINUE"))
      << t.capture().dump();
  ASSERT_TRUE(t.waitForCursor(listKeyPrompt)) << t.capture().dump();
}

struct Place {
  const char* name;
  std::function<void(TmuxSession&)> reach;
  // A "PRESS <ENTER> TO CONTINUE" wait, where the break takes effect at the next key.
  bool keyWait;
};

void PrintTo(const Place& place, std::ostream* out) {
  *out << place.name;
}

const Place places[] = {
    {"Title", reachTitle, true},
    {"MenuPrompt", reachMenuPrompt, false},
    {"ValueEntry", reachValueEntry, false},
    {"DifferentialListWait", reachDifferentialList, true},
};

// The program's process id once it rests where it was brought, after a look at what it uses
// there; 0 (and a failure) when it does not come to rest.
int restingPid(TmuxSession& tmux, RestFigures& rest, const std::string& where) {
  EXPECT_TRUE(tmux.waitUntilResting()) << where << "\n" << tmux.capture().dump();
  const int pid = tmux.programPid();
  EXPECT_NE(pid, 0) << where;
  if (pid == 0) return 0;
  rest = watchAtRest(pid);
  expectResting(rest, where);
  return pid;
}

// The screen the program left is the one it showed: every row's text and colours, and the
// cursor shown where the shell's prompt is to start: in the same place when that is column 1,
// otherwise at column 1 of the row below (on row 25 the terminal scrolls by one row to give it).
void expectScreenLeftStanding(TmuxSession& tmux,
                              const PaneScreen& shown,
                              const PaneCursor& cursorShown) {
  const PaneScreen left = tmux.capture();
  PaneCursor expected{cursorShown.row, cursorShown.column, true};
  int scrolled = 0;
  if (cursorShown.column != 1) {
    expected.column = 1;
    if (cursorShown.row < 25) {
      ++expected.row;
    } else {
      scrolled = 1;
    }
  }
  for (int row = 1; row + scrolled <= 25; ++row) {
    EXPECT_EQ(left.rowText(row), shown.rowText(row + scrolled)) << "row " << row << "\n"
                                                                << left.dump();
    EXPECT_EQ(left.textColours(row), shown.textColours(row + scrolled)) << "row " << row;
  }
  EXPECT_EQ(tmux.cursor(), expected);
}

void expectOnlyPrintable(TmuxSession& tmux) {
  const std::string text = tmux.captureText();
  EXPECT_EQ(nonPrintable(text), "") << text;
}

std::string settingsVerdict(TmuxSession& tmux) {
  if (tmux.settingsAfter().empty()) return "not recorded";
  return tmux.settingsAfter() == tmux.settingsBefore() ? "same" : "differ";
}

// The program has ended with the status expected, the terminal's settings are those it found and
// only printable text stands in the grid; the fault matrix gets a row saying what was seen.
void expectEndedAsFound(TmuxSession& tmux,
                        int expected,
                        const std::string& fault,
                        const RestFigures& rest,
                        const std::string& note) {
  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << tmux.capture().dump();
  EXPECT_EQ(*status, expected);
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  expectOnlyPrintable(tmux);
  recordFaultRow(
      {"ValueEntry", fault, std::to_string(expected), status, settingsVerdict(tmux), rest, note});
}

struct Fault {
  const char* name;
  std::function<void(TmuxSession&, int pid)> deliver;
  int status;
  bool breakKey;
};

void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.name;
}

const Fault faults[] = {
    {"SIGTERM", [](TmuxSession&, int pid) { kill(pid, SIGTERM); }, 128 + SIGTERM, false},
    {"SIGHUP", [](TmuxSession&, int pid) { kill(pid, SIGHUP); }, 128 + SIGHUP, false},
    {"SIGQUIT", [](TmuxSession&, int pid) { kill(pid, SIGQUIT); }, 128 + SIGQUIT, false},
    {"CtrlC", [](TmuxSession& t, int) { t.press("C-c"); }, 130, true},
};

class EndingFaults : public ::testing::TestWithParam<std::tuple<Place, Fault>> {};

TEST_P(EndingFaults, EndAsDocumentedWithTheTerminalGivenBack) {
  const auto& [place, fault] = GetParam();
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(place.reach(tmux));
  RestFigures rest;
  const int pid = restingPid(tmux, rest, place.name);
  ASSERT_NE(pid, 0);
  const PaneScreen shown = tmux.capture();
  const PaneCursor cursorShown = tmux.cursor();

  fault.deliver(tmux, pid);
  std::string note;
  if (fault.breakKey && place.keyWait) {
    // The break waits for the next key; until then the program waits as before, without
    // spinning on the request it cannot honour yet.
    std::this_thread::sleep_for(100ms);
    RestFigures afterBreak;
    ASSERT_EQ(restingPid(tmux, afterBreak, std::string(place.name) + " after the break"), pid);
    note = "after the break, before the key: " + std::to_string(afterBreak.cpuMilliseconds) +
           " ms CPU, " + std::to_string(afterBreak.wakeups) + " wake-ups";
    tmux.type("x");
  }

  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << "the program did not end\n" << tmux.capture().dump();
  EXPECT_EQ(*status, fault.status);
  EXPECT_FALSE(tmux.settingsBefore().empty());
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  expectScreenLeftStanding(tmux, shown, cursorShown);
  expectOnlyPrintable(tmux);
  recordFaultRow({place.name, fault.name, std::to_string(fault.status), status,
                  settingsVerdict(tmux), rest, note});
}

INSTANTIATE_TEST_SUITE_P(AtEachWait,
                         EndingFaults,
                         ::testing::Combine(::testing::ValuesIn(places),
                                            ::testing::ValuesIn(faults)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_" +
                                  std::get<1>(test.param).name;
                         });

// The value entry with "4" typed; the suspends and the resize come back to exactly this.
const Script partlyTyped = Script().enter().line("A").type("4");

void reachPartlyTypedValue(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(reachValueEntry(tmux));
  tmux.type("4");
  ASSERT_TRUE(tmux.waitForCursor({6, 9, true})) << tmux.capture().dump();
  ASSERT_TRUE(tmux.waitUntilResting()) << tmux.capture().dump();
}

// Polls until the process is in the given state (R, S, T...) or the timeout passes.
bool waitForState(int pid, char state, std::chrono::milliseconds timeout = 5s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::optional<ProcessUse> use = processUse(pid);
    if (use && use->state == state) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// The program at a partly typed value, suspended by Ctrl+Z under the job-control shell: its
// process id, once it has stopped.
void suspendAtPartlyTypedValue(TmuxSession& tmux, int& pid) {
  ASSERT_NO_FATAL_FAILURE(reachPartlyTypedValue(tmux));
  pid = tmux.programPid();
  ASSERT_NE(pid, 0);
  tmux.press("C-z");
  ASSERT_TRUE(waitForState(pid, 'T')) << tmux.capture().dump();
}

// The entry goes on where it was: the value completed, the next prompt; then the break.
void finishWithTheBreak(TmuxSession& tmux, RestFigures& rest, const std::string& where) {
  const int pid = restingPid(tmux, rest, where);
  ASSERT_NE(pid, 0);
  tmux.type("5");
  tmux.press("Enter");
  expectPaneShows(tmux, Script().enter().line("A").line("45"));
  tmux.press("C-c");
}

// Ctrl+Z under a shell with job control: the program gives the terminal back and stops, the
// shell's next command finds the settings as they were before the program, and fg brings the
// same screen back, where the entry goes on.
TEST(Suspend, CtrlZGivesTheTerminalBackAndFgBringsTheSameScreenBack) {
  TmuxSession tmux(PaneShell::jobControl);
  int pid = 0;
  ASSERT_NO_FATAL_FAILURE(suspendAtPartlyTypedValue(tmux, pid));
  ASSERT_TRUE(tmux.waitForText("Stopped")) << tmux.capture().dump();
  tmux.typeCommand("stty -g > suspended");
  ASSERT_TRUE(tmux.waitForText("$ stty -g > suspended"));
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (tmux.fileText("suspended").empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  const std::string whileStopped = tmux.fileText("suspended");
  EXPECT_EQ(whileStopped, tmux.settingsBefore());

  tmux.typeCommand("fg; " + std::string(TmuxSession::recordEnd));
  expectPaneShows(tmux, partlyTyped);
  RestFigures rest;
  ASSERT_NO_FATAL_FAILURE(finishWithTheBreak(tmux, rest, "after fg"));

  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << tmux.capture().dump();
  EXPECT_EQ(*status, 130);
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  expectOnlyPrintable(tmux);
  recordFaultRow({"ValueEntry", "Ctrl+Z, then fg, then Ctrl+C", "130", status,
                  std::string("while stopped ") +
                      (whileStopped == tmux.settingsBefore() ? "same" : "differ") +
                      ", at the end " + settingsVerdict(tmux),
                  rest, "same screen after fg"});
}

// Under a shell without job control there is nobody to continue a stopped program, and the kernel
// drops the stop: the program gives the terminal back and takes it again at once, and the screen
// stands as it was.
TEST(Suspend, CtrlZWithoutJobControlLeavesTheSameScreen) {
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(reachPartlyTypedValue(tmux));

  tmux.press("C-z");
  std::this_thread::sleep_for(100ms);
  expectPaneShows(tmux, partlyTyped);
  RestFigures rest;
  ASSERT_NO_FATAL_FAILURE(finishWithTheBreak(tmux, rest, "after Ctrl+Z without job control"));

  ASSERT_NO_FATAL_FAILURE(expectEndedAsFound(tmux, 130,
                                             "Ctrl+Z under sh without job control, then Ctrl+C",
                                             rest, "the stop is dropped; the same screen"));
}

// Ctrl+C and Ctrl+Z in one go at an entry, under job control: the break ends the run at once and
// the Ctrl+Z that came with it stops nothing (the shell is never left holding a stopped job that
// only ends once it is brought back).
TEST(Suspend, CtrlZTogetherWithTheBreakIsDroppedAndTheRunEnds) {
  TmuxSession tmux(PaneShell::jobControl);
  ASSERT_NO_FATAL_FAILURE(reachPartlyTypedValue(tmux));
  const int pid = tmux.programPid();
  ASSERT_NE(pid, 0);
  tmux.sendBytes("\x03\x1a");
  const std::chrono::milliseconds took = untilGone(pid);
  EXPECT_FALSE(processAlive(pid)) << tmux.capture().dump();
  tmux.typeCommand(std::string(TmuxSession::recordEnd));
  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << tmux.capture().dump();
  EXPECT_EQ(*status, 130);
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  EXPECT_FALSE(tmux.waitForText("Stopped", 0ms)) << tmux.capture().dump();
  recordFaultRow({"ValueEntry", "Ctrl+C and Ctrl+Z in one write, under job control", "130", status,
                  settingsVerdict(tmux), std::nullopt,
                  "ended " + std::to_string(took.count()) + " ms after, never stopped"});
}

// Continued in the background (bg, or SIGCONT from anyone), the program may not take the
// terminal: it is stopped again on its first change to it, and fg brings it back.
TEST(Suspend, ContinuedInTheBackgroundItWaitsStoppedForFg) {
  TmuxSession tmux(PaneShell::jobControl);
  int pid = 0;
  ASSERT_NO_FATAL_FAILURE(suspendAtPartlyTypedValue(tmux, pid));
  // The shell reads the next command only once it has reported the job stopped.
  ASSERT_TRUE(tmux.waitForText("Stopped")) << tmux.capture().dump();
  tmux.typeCommand("bg");
  ASSERT_TRUE(tmux.waitForText("$ bg")) << tmux.capture().dump();
  std::this_thread::sleep_for(200ms);
  tmux.typeCommand("jobs");
  ASSERT_TRUE(tmux.waitForText("Stopped (tty output)")) << tmux.capture().dump();
  ASSERT_TRUE(waitForState(pid, 'T'));
  const RestFigures stopped = watchAtRest(pid);
  EXPECT_EQ(stopped.cpuMilliseconds, 0);

  tmux.typeCommand("fg; " + std::string(TmuxSession::recordEnd));
  expectPaneShows(tmux, partlyTyped);
  RestFigures rest;
  ASSERT_NO_FATAL_FAILURE(finishWithTheBreak(tmux, rest, "after bg and fg"));

  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << tmux.capture().dump();
  EXPECT_EQ(*status, 130);
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  recordFaultRow({"ValueEntry", "Ctrl+Z, then bg (SIGCONT in the background), then fg", "130",
                  status, settingsVerdict(tmux), rest,
                  "stopped again on taking the terminal, then the same screen after fg"});
}

// kill %1 in bash sends a stopped job SIGTERM and then SIGCONT; the program ends by the signal,
// without taking the terminal again. (The fg that follows only collects the status: dash's wait
// would report the job as it last saw it, stopped.)
TEST(Suspend, SignalledWhileStoppedItEndsByTheSignal) {
  TmuxSession tmux(PaneShell::jobControl);
  int pid = 0;
  ASSERT_NO_FATAL_FAILURE(suspendAtPartlyTypedValue(tmux, pid));
  ASSERT_TRUE(tmux.waitForText("Stopped")) << tmux.capture().dump();
  tmux.typeCommand("kill -TERM %1; kill -CONT %1; fg; " + std::string(TmuxSession::recordEnd));

  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << tmux.capture().dump();
  EXPECT_EQ(*status, 128 + SIGTERM);
  EXPECT_FALSE(processAlive(pid));
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  expectOnlyPrintable(tmux);
  recordFaultRow({"ValueEntry", "Ctrl+Z, then SIGTERM and SIGCONT (kill %1)", "143", status,
                  settingsVerdict(tmux), std::nullopt, ""});
}

// The terminal closed while the program is stopped: its shell goes, and the kernel sends the
// orphaned, stopped program SIGHUP and SIGCONT. It must not stay stopped for ever.
TEST(Suspend, TerminalClosedWhileStoppedItEndsPromptly) {
  TmuxSession tmux(PaneShell::jobControl);
  int pid = 0;
  ASSERT_NO_FATAL_FAILURE(suspendAtPartlyTypedValue(tmux, pid));

  tmux.killPane();
  const std::chrono::milliseconds took = untilGone(pid);
  EXPECT_FALSE(processAlive(pid)) << "zandiro " << pid << " still there after its pane was killed";
  EXPECT_LT(took.count(), 1000);
  recordFaultRow({"ValueEntry", "Ctrl+Z, then kill-pane (SIGHUP and SIGCONT from the kernel)",
                  "by SIGHUP", std::nullopt, "no terminal left to ask", std::nullopt,
                  "ended " + std::to_string(took.count()) + " ms after the pane was killed"});
}

// Stopped and continued from outside, with no shell's job control in between (SIGSTOP cannot be
// caught): the program takes the terminal again and repaints the same screen.
TEST(Suspend, StoppedAndContinuedFromOutsideItRepaintsTheSameScreen) {
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(reachPartlyTypedValue(tmux));
  const int pid = tmux.programPid();
  ASSERT_NE(pid, 0);

  kill(pid, SIGSTOP);
  ASSERT_TRUE(waitForState(pid, 'T'));
  kill(pid, SIGCONT);
  expectPaneShows(tmux, partlyTyped);
  RestFigures rest;
  ASSERT_NO_FATAL_FAILURE(finishWithTheBreak(tmux, rest, "after SIGSTOP and SIGCONT"));

  ASSERT_NO_FATAL_FAILURE(expectEndedAsFound(tmux, 130, "SIGSTOP, then SIGCONT, then Ctrl+C", rest,
                                             "same screen after SIGCONT"));
}

// Too small a terminal shows the one line saying so, keys typed meanwhile are thrown away, and
// at 80x25 again the screen comes back as it was, where the entry goes on.
TEST(Resize, TooSmallShowsTheMessageAndTheScreenComesBack) {
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(reachPartlyTypedValue(tmux));
  const int pid = tmux.programPid();
  ASSERT_NE(pid, 0);

  tmux.resize(60, 20);
  ASSERT_TRUE(tmux.waitForRow(1, "ZANDIRO needs 80 columns by 25 rows; this one has 60 by 20"))
      << tmux.capture().dump();
  RestFigures small;
  ASSERT_EQ(restingPid(tmux, small, "at 60x20"), pid);
  const PaneScreen message = tmux.capture();
  for (int row = 2; row <= 20; ++row) {
    EXPECT_EQ(message.rowText(row), "") << row << "\n" << message.dump();
  }
  EXPECT_FALSE(tmux.cursor().visible);
  expectOnlyPrintable(tmux);
  tmux.type("9");
  ASSERT_TRUE(tmux.waitUntilResting());
  EXPECT_EQ(tmux.capture().rowText(6), "");  // nothing drawn over the message

  tmux.resize(80, 25);
  expectPaneShows(tmux, partlyTyped);
  RestFigures rest;
  ASSERT_EQ(restingPid(tmux, rest, "back at 80x25"), pid);
  tmux.type("5");
  tmux.press("Enter");
  expectPaneShows(tmux, Script().enter().line("A").line("45"));
  tmux.press("C-c");

  ASSERT_NO_FATAL_FAILURE(expectEndedAsFound(
      tmux, 130, "resize to 60x20 and back, then Ctrl+C", small,
      "the message at 60x20; the same screen, without the key typed meanwhile, at 80x25"));
}

constexpr std::string_view shortByARow =
    "ZANDIRO needs 80 columns by 25 rows; this one has 80 by 24";

// Keys typed while the program can show only its message are typed blind, and change nothing:
// the program has not taken them when the screen comes back. An 80x25 tmux window with its status
// line on has a pane one row short, as the window of 80x24 here, and a user who has not noticed
// the message types on.
struct BlindCase {
  const char* name;
  int startHeight;                                // of the window
  std::function<void(TmuxSession&)> reach;        // to where the keys are typed blind
  std::function<void(TmuxSession&)> shrink;       // then the terminal too small
  std::vector<std::string> lines;                 // typed blind, each with Enter
  std::function<void(TmuxSession&)> grow;         // then large enough again
  std::function<void(TmuxSession&)> expectShown;  // the program where it was before the keys
};

void PrintTo(const BlindCase& c, std::ostream* out) {
  *out << c.name;
}

void noChange(TmuxSession&) {}

const BlindCase blindCases[] = {
    // Started in a pane one row short: Enter at the title, A at the menu, 42 into pCO2 would
    // have been taken unseen.
    {"AValueTypedBeforeTheTitleIsSeen",
     24,
     noChange,
     noChange,
     {"", "A", "42"},
     [](TmuxSession& t) { t.resize(80, 25); },
     [](TmuxSession& t) {
       ASSERT_TRUE(t.waitForRow(22, "                        PRESS <ENTER> TO CONTINUE"))
           << t.capture().dump();
       ASSERT_TRUE(t.waitUntilResting());
       t.press("Enter");  // still at the title: Enter brings the menu
       expectPaneShows(t, Script().enter());
     }},
    // Q at the menu would have ended the run unseen.
    {"QAtTheMenuInAWindowOneRowShort",
     25,
     reachMenuPrompt,
     [](TmuxSession& t) { t.resize(80, 24); },
     {"Q"},
     [](TmuxSession& t) { t.resize(80, 25); },
     [](TmuxSession& t) { expectPaneShows(t, Script().enter()); }},
    {"AValueInAWindowOneRowShort",
     25,
     reachPartlyTypedValue,
     [](TmuxSession& t) { t.resize(80, 24); },
     {"2", "7.4"},
     [](TmuxSession& t) { t.resize(80, 25); },
     [](TmuxSession& t) { expectPaneShows(t, partlyTyped); }},
};

class TypedBlind : public ::testing::TestWithParam<BlindCase> {};

TEST_P(TypedBlind, KeysChangeNothing) {
  const BlindCase& c = GetParam();
  TmuxSession tmux(80, c.startHeight);
  ASSERT_NO_FATAL_FAILURE(c.reach(tmux));
  c.shrink(tmux);
  ASSERT_TRUE(tmux.waitForRow(1, shortByARow)) << tmux.capture().dump();
  for (const std::string& line : c.lines) {
    if (!line.empty()) tmux.type(line);
    tmux.press("Enter");
  }
  ASSERT_TRUE(tmux.waitUntilResting()) << "the program ended on keys typed blind\n"
                                       << tmux.capture().dump();
  EXPECT_EQ(tmux.capture().rowText(1), shortByARow);
  c.grow(tmux);
  ASSERT_NO_FATAL_FAILURE(c.expectShown(tmux));
  EXPECT_TRUE(tmux.settingsAfter().empty()) << "the program has ended";
}

INSTANTIATE_TEST_SUITE_P(WhileTooSmall,
                         TypedBlind,
                         ::testing::ValuesIn(blindCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The break key is no typed key: while the terminal is too small it ends an entry at once, and at
// a "PRESS <ENTER> TO CONTINUE" wait, as ever, at the next key, which it discards: a key typed
// blind is never taken, but the user who breaks need not first make the window larger.
TEST(Resize, TheBreakKeyStillEndsTheProgramWhileTooSmall) {
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(reachPartlyTypedValue(tmux));
  tmux.resize(80, 24);
  ASSERT_TRUE(tmux.waitForRow(1, shortByARow)) << tmux.capture().dump();
  RestFigures rest;
  ASSERT_NE(restingPid(tmux, rest, "at 80x24"), 0);
  tmux.press("C-c");
  ASSERT_NO_FATAL_FAILURE(expectEndedAsFound(tmux, 130, "resize to 80x24, then Ctrl+C", rest,
                                             "ended at once, the message left standing"));
  EXPECT_EQ(tmux.capture().rowText(1), shortByARow);
}

TEST(Resize, TheBreakKeyAtAKeyWaitWhileTooSmallTakesEffectAtTheNextKey) {
  TmuxSession tmux(80, 24);
  ASSERT_TRUE(tmux.waitForRow(1, shortByARow)) << tmux.capture().dump();
  tmux.press("C-c");
  ASSERT_TRUE(tmux.waitUntilResting()) << tmux.capture().dump();
  EXPECT_TRUE(tmux.settingsAfter().empty()) << "the break took effect before a key";
  tmux.type("x");
  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << tmux.capture().dump();
  EXPECT_EQ(*status, 130);
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  EXPECT_EQ(tmux.capture().rowText(1), shortByARow);
  EXPECT_EQ(tmux.cursor(), (PaneCursor{2, 1, true}));
}

// Started on a terminal that is too small, the program says so at once, and the title comes
// when the terminal is large enough.
TEST(Resize, StartedTooSmallShowsTheMessageAtOnce) {
  TmuxSession tmux(60, 20);
  ASSERT_TRUE(tmux.waitForRow(1, "ZANDIRO needs 80 columns by 25 rows; this one has 60 by 20"))
      << tmux.capture().dump();
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.waitForRow(1, "                             ZANDIRO 1.0"))
      << tmux.capture().dump();
  EXPECT_TRUE(tmux.waitForRow(22, "                        PRESS <ENTER> TO CONTINUE"));
}

// The terminal closed under the program (tmux kills the pane and hangs its terminal up). With a
// shell that outlives the hang-up, nothing but the terminal's end tells the program: it ends by
// itself, promptly, with the status for a terminal gone.
class ClosedTerminal : public ::testing::TestWithParam<Place> {};

TEST_P(ClosedTerminal, TheProgramEndsByItselfPromptly) {
  const Place& place = GetParam();
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(place.reach(tmux));
  RestFigures rest;
  const int pid = restingPid(tmux, rest, place.name);
  ASSERT_NE(pid, 0);

  tmux.killPane();
  const std::chrono::milliseconds took = untilGone(pid);
  EXPECT_FALSE(processAlive(pid)) << "zandiro " << pid << " still runs after its pane was killed";
  EXPECT_LT(took.count(), 1000);
  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 3);
  recordFaultRow({place.name, "kill-pane (the shell outlives the hang-up)", "3", status,
                  "no terminal left to ask", rest,
                  "ended " + std::to_string(took.count()) + " ms after the pane was killed"});
}

INSTANTIATE_TEST_SUITE_P(AtEachWait,
                         ClosedTerminal,
                         ::testing::ValuesIn(places),
                         [](const auto& test) { return std::string(test.param.name); });

// A shell that ends with its terminal, as a login shell does: the kernel hangs the program up
// too, and it ends just as promptly.
TEST(ClosedTerminal, WithTheShellEndingTooTheProgramEndsPromptly) {
  TmuxSession tmux(PaneShell::recorderEndingWithTerminal);
  ASSERT_NO_FATAL_FAILURE(reachMenuPrompt(tmux));
  RestFigures rest;
  const int pid = restingPid(tmux, rest, "MenuPrompt");
  ASSERT_NE(pid, 0);

  tmux.killPane();
  const std::chrono::milliseconds took = untilGone(pid);
  EXPECT_FALSE(processAlive(pid)) << "zandiro " << pid << " still runs after its pane was killed";
  EXPECT_LT(took.count(), 1000);
  recordFaultRow({"MenuPrompt", "kill-pane (the shell ends with it)", "3 or by SIGHUP",
                  std::nullopt, "no terminal left to ask", rest,
                  "ended " + std::to_string(took.count()) + " ms after the pane was killed"});
}

}  // namespace
}  // namespace e2e
