// The menu's D on the real terminal: the code menu, the MAK list in yellow with the light red key
// prompt written over its last line, and after a key the menu again on a cleared screen.
#include <gtest/gtest.h>

#include "console/scripted_host.h"
#include "tests/e2e/scripted_model.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using console::Script;

TEST(DifferentialList, MakThroughTheMenuAndBack) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();

  tmux.type("D");
  tmux.press("Enter");
  expectPaneShows(tmux, Script().enter().line("D"));
  const PaneScreen codes = tmux.capture();
  EXPECT_EQ(codes.rowText(1), "DIFFERENTIAL DIAGNOSIS");
  EXPECT_EQ(codes.rowText(5), "METABOLIC ALKALOSIS       => MAK");
  EXPECT_EQ(codes.rowText(10), "Enter the desired code:");
  EXPECT_EQ(codes.textColours(10), "11/0");  // the prompt in light cyan

  tmux.type("MAK");
  tmux.press("Enter");
  expectPaneShows(tmux, Script().enter().line("D").line("MAK"));
  const PaneScreen list = tmux.capture();
  EXPECT_EQ(list.rowText(1), "WITH PLASMA VOLUME DEPLETION");
  EXPECT_EQ(list.rowText(7), " DIURETIC THEWRAPY");
  EXPECT_EQ(list.rowText(21), "   ALKALI INGESTION");
  // The list's 22nd line, overwritten from column 25 by the key prompt.
  EXPECT_EQ(list.rowText(22), "   POST-STARVATION FEEDIPRESS <ENTER> TO CONTINUE");
  for (int row = 1; row <= 21; ++row) {
    EXPECT_EQ(list.textColours(row), "14/0") << row;  // yellow on black
  }
  EXPECT_EQ(list.textColours(22), "14/0 12/0");  // the key prompt in light red
  EXPECT_EQ(list.rows[21][23].colour, (Colour{14, 0}));
  EXPECT_EQ(list.rows[21][24].colour, (Colour{12, 0}));  // column 25
  EXPECT_EQ(list.rows[21][24].character, 'P');
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(list.backgrounds(row), "0*80") << row;
  }
  EXPECT_EQ(tmux.cursor(), (PaneCursor{22, 50, false}));

  tmux.type("x");
  expectPaneShows(tmux, Script().enter().line("D").line("MAK").type("x"));
  const PaneScreen menu = tmux.capture();
  EXPECT_EQ(menu.rowText(1), "");
  EXPECT_EQ(menu.rowText(2), "                  MENU");
  EXPECT_EQ(menu.rowText(4), " [D]  view the differential diagnosis list");
  EXPECT_EQ(menu.rowText(20), "Your choice (D/A/Q)?");
  for (int row : {3, 21, 22, 23}) {
    EXPECT_EQ(menu.rowText(row), "") << row << "\n" << menu.dump();
  }
  EXPECT_EQ(tmux.cursor(), (PaneCursor{20, 22, true}));
}

}  // namespace
}  // namespace e2e
