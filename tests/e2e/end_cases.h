// The ways a run ends by the user's keys, from the menu prompt, for the end-to-end tests of every
// program that runs on a terminal: the terminal host's, and zandiro.exe on Wine's console there.
// Each with its exit status, a row of the screen the program leaves and where the cursor is given
// back: where a shell's prompt will start, at column 1 of the row below the last screen's cursor,
// or where it is when that is column 1 already.
#pragma once

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace e2e {

struct EndCase {
  const char* name;
  // At the menu prompt; each wait for the program's answer to a key allows `step`, as long as the
  // program under test needs (Wine is slow).
  std::function<void(TmuxSession&, std::chrono::milliseconds step)> keys;
  int status;
  int row;  // a row of the screen the program leaves: its text and the colours of its characters
  const char* text;
  const char* colours;  // as the terminal host draws them
  PaneCursor cursor;
};

inline void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

inline const EndCase endCases[] = {
    {"QuitAtTheMenu",
     [](TmuxSession& t, std::chrono::milliseconds) {
       t.type("Q");
       t.press("Enter");
     },
     0,
     20,
     "",
     "",
     {1, 1, true}},
    {"BreakAtTheMenuPrompt",
     [](TmuxSession& t, std::chrono::milliseconds) { t.press("C-c"); },
     130,
     20,
     "Your choice (D/A/Q)?",
     "11/0",
     {21, 1, true}},
    {"BreakInAPartlyTypedValue",
     [](TmuxSession& t, std::chrono::milliseconds step) {
       t.type("A");
       t.press("Enter");
       ASSERT_TRUE(t.waitForCursor({6, 8, true}, step)) << t.capture().dump();
       t.type("12");
       ASSERT_TRUE(t.waitForCursor({6, 10, true}, step)) << t.capture().dump();
       t.press("C-c");
     },
     130,
     6,
     "pCO2 = 12",
     "15/0",
     {7, 1, true}},
    // During a "PRESS <ENTER> TO CONTINUE" wait the break is honoured at the next key.
    {"BreakDuringACauseListHonouredAtTheNextKey",
     [](TmuxSession& t, std::chrono::milliseconds step) {
       t.type("D");
       t.press("Enter");
       ASSERT_TRUE(t.waitForCursor({10, 25, true}, step)) << t.capture().dump();
       t.type("MAK");
       t.press("Enter");
       ASSERT_TRUE(t.waitForText("PRESS <ENTER> TO CONTINUE", step));
       t.press("C-c");
       EXPECT_FALSE(t.waitForExit(std::chrono::seconds(2))) << "ended at the break, before a key";
       t.type("x");
     },
     130,
     21,
     "   ALKALI INGESTION",
     "14/0",
     {23, 1, true}},
    // The entry's line end, then the report's: one empty row between them.
    {"FatalErrorForAValueTooLarge",
     [](TmuxSession& t, std::chrono::milliseconds step) {
       t.type("A");
       t.press("Enter");
       ASSERT_TRUE(t.waitForCursor({6, 8, true}, step)) << t.capture().dump();
       t.type("1E39");
       t.press("Enter");
     },
     1,
     8,
     "Error 6  at pgm-ctr: 21",
     "7/0",
     {9, 1, true}},
};

}  // namespace e2e
