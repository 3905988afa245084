// The real program in tmux shows the title, the menu and the value entry as the Console draws
// them: every row's text, the colours of its characters and its backgrounds, and the cursor, the
// same as the scripted run of the same keys, plus the colours a user is meant to see.
#include <gtest/gtest.h>

#include "console/key.h"
#include "console/scripted_host.h"
#include "tests/e2e/scripted_model.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

TEST(ProgramScreens, TitleMenuAndValueEntryInTheirColours) {
  TmuxSession tmux;

  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  const PaneScreen title = tmux.capture();
  EXPECT_EQ(title.rowText(1), "                             ZANDIRO 1.0");
  EXPECT_EQ(title.rowText(22), "                        PRESS <ENTER> TO CONTINUE");
  for (int row : {1, 3, 5, 7, 8, 22})
    EXPECT_EQ(title.textColours(row), "14/0") << row;
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(title.backgrounds(row), "0*80") << row;
  EXPECT_FALSE(tmux.cursor().visible);
  expectSameAsScripted(title, console::Script());

  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();
  const PaneScreen menu = tmux.capture();
  EXPECT_EQ(menu.rowText(1), "                     ZANDIRO 1.0");
  EXPECT_EQ(menu.textColours(1), "0/7");  // black on light grey
  EXPECT_EQ(menu.backgrounds(1), "0*21 7*11 0*48");
  EXPECT_EQ(menu.textColours(3), "14/0");  // the introduction in yellow
  EXPECT_EQ(menu.textColours(4), "14/0");
  for (int row : {9, 11, 12, 13})
    EXPECT_EQ(menu.textColours(row), "15/0") << row;
  EXPECT_EQ(menu.rowText(20), "Your choice (D/A/Q)?");
  EXPECT_EQ(menu.textColours(20), "11/0");  // the prompt in light cyan
  expectSameAsScripted(menu, console::Script().enter());

  tmux.type("A");
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({6, 8, true})) << tmux.capture().dump();
  const PaneScreen entry = tmux.capture();
  EXPECT_EQ(entry.rowText(1), "ZANDIRO 1.0 - ACID-BASE CALCULATIONS AND DIAGNOSIS");
  EXPECT_EQ(entry.textColours(1), "11/0");  // the heading in the prompt's light cyan
  EXPECT_EQ(entry.rowText(4), "Enter requested information:");
  EXPECT_EQ(entry.rowText(6), "pCO2 =");
  EXPECT_EQ(entry.textColours(6), "15/0");
  expectSameAsScripted(entry, console::Script().enter().line("A"));
}

// st sends Insert as `CSI 4h` and End as `CSI 4~`; each is a key and ends a "PRESS <ENTER> TO
// CONTINUE" wait, at the title and at a cause list.
TEST(ProgramScreens, StsInsertAndEndEndTheKeyWaits) {
  const console::Key insert = console::Key::scan(console::scan::insert);
  const console::Key end = console::Key::scan(console::scan::end);
  TmuxSession tmux;
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  tmux.sendBytes("\x1b[4h");
  expectPaneShows(tmux, console::Script().key(insert));

  tmux.type("D");
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({10, 25, true})) << tmux.capture().dump();
  tmux.type("MAK");
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({22, 50, false})) << tmux.capture().dump();
  tmux.sendBytes("\x1b[4~");
  expectPaneShows(tmux, console::Script().key(insert).line("D").line("MAK").key(end));
}

}  // namespace
}  // namespace e2e
