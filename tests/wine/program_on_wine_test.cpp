// zandiro.exe under Wine in a private tmux server, where Wine's console draws on the pane's
// terminal and reads its keys: the screens as the scripted run of the same keys shows them (in
// the pane, and in the console's own cells), the keys of the Windows console host, the break key,
// the ends with their exit statuses, and the console and the terminal given back as found.
//
// The pane's shell ends with its terminal, and the kernel then hangs up the Wine processes, which
// outlive the terminal otherwise.
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/key.h"
#include "console/scripted_host.h"
#include "tests/e2e/end_cases.h"
#include "tests/e2e/process_watch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/wine/wine_programs.h"
#include "tests/wine/wine_screens.h"

namespace e2e::wine {
namespace {

using console::Key;
using console::Script;

TEST(WineScreens, TitleAndMenuAsScripted) {
  WineSession tmux;
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE", startTimeout)) << tmux.capture().dump();
  expectConsoleShows(tmux, Script());
  // A named key is a key like any other at the title's wait.
  tmux.press("F1");
  expectConsoleShows(tmux, Script().key(Key::scan(console::scan::f1)));
}

TEST(WineScreens, ValueEntryWithItsCorrectionsAndAReport) {
  WineSession tmux;
  toMenuPrompt(tmux);
  Script keys = Script().enter().line("A");
  tmux.type("A");
  tmux.press("Enter");
  expectConsoleShows(tmux, keys);

  // Backspace, Left and Esc take back what was typed. Wine reads an Esc and a key that come in
  // one read of the terminal as Alt with the key, so the key after Esc waits for Esc's effect.
  tmux.type("12");
  tmux.press("BSpace");
  tmux.type("x");
  tmux.press("Left");
  keys.type("12").key(Key::character(console::code::backspace)).type("x");
  keys.key(Key::scan(console::scan::left));
  expectConsoleShows(tmux, keys);
  tmux.press("Escape");
  keys.key(Key::character(console::code::esc));
  expectConsoleShows(tmux, keys);
  tmux.type("30");
  tmux.press("Enter");
  keys.line("30");
  for (const char* value : {"7.30", "140", "100", "15"}) {
    tmux.type(value);
    tmux.press("Enter");
    keys.line(value);
  }
  expectConsoleShows(tmux, keys);

  tmux.type("Y");
  tmux.press("Enter");
  keys.line("Y");
  ASSERT_TRUE(tmux.waitForText("PATIENT HAS METABOLIC ACIDOSIS", stepTimeout))
      << tmux.capture().dump();
  expectConsoleShows(tmux, keys);
}

TEST(WineScreens, CauseListAndTheMenuAfterIt) {
  WineSession tmux;
  toMenuPrompt(tmux);
  tmux.type("D");
  tmux.press("Enter");
  expectConsoleShows(tmux, Script().enter().line("D"));
  tmux.type("MAK");
  tmux.press("Enter");
  expectConsoleShows(tmux, Script().enter().line("D").line("MAK"));
  const PaneScreen list = tmux.capture();
  EXPECT_EQ(list.rowText(22), "   POST-STARVATION FEEDIPRESS <ENTER> TO CONTINUE");
  tmux.press("Up");
  expectConsoleShows(tmux,
                     Script().enter().line("D").line("MAK").key(Key::scan(console::scan::up)));
}

// The console's state before and after the run: the input mode, the cursor's shape and
// visibility, the colours and the code pages, each the same.
void expectConsoleGivenBack(TmuxSession& tmux) {
  const std::string before = tmux.fileText("console-before");
  EXPECT_NE(before.find("input-mode"), std::string::npos) << before;
  EXPECT_EQ(tmux.fileText("console-after"), before);
  EXPECT_FALSE(tmux.settingsBefore().empty());
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
}

class WineEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(WineEnds, GiveTheConsoleBackAsFound) {
  const EndCase& c = GetParam();
  WineSession tmux;
  toMenuPrompt(tmux);
  c.keys(tmux, stepTimeout);

  const std::optional<int> status = tmux.waitForExit(stepTimeout);
  ASSERT_TRUE(status) << "the program did not end\n" << tmux.capture().dump();
  EXPECT_EQ(*status, c.status);
  expectConsoleGivenBack(tmux);
  const PaneScreen left = tmux.capture();
  EXPECT_EQ(left.rowText(c.row), c.text) << left.dump();
  EXPECT_EQ(tmux.cursor(), c.cursor) << left.dump();
}

INSTANTIATE_TEST_SUITE_P(Ends, WineEnds, ::testing::ValuesIn(endCases), [](const auto& test) {
  return std::string(test.param.name);
});

// Wine's console on a terminal has the terminal's size, which it does not follow afterwards: a
// window too small from the start shows the line the terminal host shows, takes no key typed
// blind (x at the title, then Q and Enter at the menu would end the run unseen), and the break
// ends the run from there, at the title's next key.
TEST(WineScreens, AWindowTooSmallSaysWhatItNeedsAndTakesOnlyTheBreak) {
  WineSession tmux(70, 20);
  constexpr std::string_view message = "ZANDIRO needs 80 columns by 25 rows; this one has 70 by 20";
  ASSERT_TRUE(tmux.waitForRow(1, message, startTimeout)) << tmux.capture().dump();
  EXPECT_FALSE(tmux.cursor().visible);
  tmux.type("x");
  tmux.type("Q");
  tmux.press("Enter");
  EXPECT_FALSE(tmux.waitForExit(3s)) << "ended on keys typed blind\n" << tmux.capture().dump();
  EXPECT_EQ(tmux.capture().rowText(1), message);
  tmux.press("C-c");
  tmux.type("x");
  const std::optional<int> status = tmux.waitForExit(stepTimeout);
  ASSERT_TRUE(status) << tmux.capture().dump();
  EXPECT_EQ(*status, 130);
  expectConsoleGivenBack(tmux);
  EXPECT_EQ(tmux.cursor(), (PaneCursor{2, 1, true}));
}

TEST(WineProgram, WithoutAConsoleSaysSoAndEndsWithStatus2) {
  const ProgramRun ended = runWindowsProgram(winePrograms().zandiro, "");
  EXPECT_EQ(ended.status, 2);
  // One line of Windows text, ended by CR LF.
  EXPECT_EQ(ended.output, "zandiro: standard input and output must be a console\r\n");
}

// The text without its CRs: under Wine the program's standard output reaches a pipe with LF line
// ends and its standard error with CR LF.
std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The command line, without a console as with one: the answer, and no screen started.
TEST(WineProgram, VersionHelpAndAnUnknownArgumentAnswerWithoutAConsole) {
  const ProgramRun version = runWindowsProgram(winePrograms().zandiro, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(withoutCarriageReturns(version.output),
            "ZANDIRO 1.0\n"
            "Copyright (c) 2026 The ZANDIRO authors; free software under the MIT License.\n");
  const ProgramRun help = runWindowsProgram(winePrograms().zandiro, shellQuoted("/?"));
  EXPECT_EQ(help.status, 0);
  const std::string usage = withoutCarriageReturns(help.output);
  EXPECT_EQ(usage.rfind("Usage: zandiro.exe [--help | /? | --version]\n", 0), 0u) << usage;
  EXPECT_NE(usage.find("The manual: README.txt beside zandiro.exe\n"), std::string::npos) << usage;
  const ProgramRun refused = runWindowsProgram(winePrograms().zandiro, "--bogus");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(withoutCarriageReturns(refused.output),
            "zandiro.exe: unknown argument '--bogus'\n"
            "Try 'zandiro.exe --help' for the options.\n");
}

}  // namespace
}  // namespace e2e::wine
