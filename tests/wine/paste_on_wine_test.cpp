// Pasting into zandiro.exe's console under Wine: a laboratory row of values between Tabs, pasted
// as a Windows console pastes (its key events written into the console's input all at once, by
// the probe) or through the terminal Wine's console reads, fills the five value entries and the
// question after them shows them; a Tab typed is still a key the entry ignores.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/scripted_host.h"
#include "tests/e2e/tmux_session.h"
#include "tests/wine/wine_programs.h"
#include "tests/wine/wine_screens.h"

namespace e2e::wine {
namespace {

using console::Script;

const Script atEntry = Script().enter().line("A");

void toValueEntry(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(toMenuPrompt(tmux));
  tmux.type("A");
  tmux.press("Enter");
  ASSERT_TRUE(waitForShownCursor(tmux, 6, 8)) << tmux.capture().dump();
}

struct PasteCase {
  const char* name;
  void (*paste)(TmuxSession&);
  Script model;  // the keys the program must have taken
};

void PrintTo(const PasteCase& c, std::ostream* out) {
  *out << c.name;
}

const PasteCase pasteCases[] = {
    {"IntoTheConsoleInput",
     [](TmuxSession& tmux) {
       ASSERT_TRUE(pasteIntoConsole(tmux, "40\\t7.40\\t140\\t100\\t24\\r\\n"));
     },
     Script(atEntry).line("40").line("7.40").line("140").line("100").line("24")},
    // A row and a column at once, with an empty cell: a run of separators is one Enter.
    {"IntoTheConsoleInputWithEmptyCells",
     [](TmuxSession& tmux) {
       ASSERT_TRUE(pasteIntoConsole(tmux, "40\\t\\t7.40\\r\\n140\\t100\\t24\\t"));
     },
     Script(atEntry).line("40").line("7.40").line("140").line("100").line("24")},
    // The terminal gives Wine's console the pasted bytes at once, and it makes them key events.
    {"ThroughTheTerminal", [](TmuxSession& tmux) { tmux.paste("40\t7.40\t140\t100\t24\r"); },
     Script(atEntry).line("40").line("7.40").line("140").line("100").line("24")},
};

class WinePaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(WinePaste, ALaboratoryRowFillsTheFiveEntries) {
  const PasteCase& c = GetParam();
  WineSession tmux;
  ASSERT_NO_FATAL_FAILURE(toValueEntry(tmux));
  ASSERT_NO_FATAL_FAILURE(c.paste(tmux));
  ASSERT_TRUE(tmux.waitForText("ARE ALL VALUES CORRECT ? TYPE Y/N/Q:", stepTimeout))
      << tmux.capture().dump();
  expectConsoleShows(tmux, c.model);
}

INSTANTIATE_TEST_SUITE_P(Row, WinePaste, ::testing::ValuesIn(pasteCases), [](const auto& test) {
  return std::string(test.param.name);
});

// Typed, a Tab is no paste's: after a value the screen shows, and with a digit typed after it.
TEST(WinePaste, ATypedTabIsIgnoredByTheEntry) {
  WineSession tmux;
  ASSERT_NO_FATAL_FAILURE(toValueEntry(tmux));
  tmux.type("40");
  expectConsoleShows(tmux, Script(atEntry).type("40"));
  tmux.press("Tab");
  tmux.type("7");
  expectConsoleShows(tmux, Script(atEntry).type("407"));
}

}  // namespace
}  // namespace e2e::wine
