// Colours that a terminal leaves to itself: the rows that a scroll brings in, which a terminal
// without background-colour erase (tmux's own cells, GNU screen with defbce off) fills in its
// default colours, and the cell under the cursor, which most terminals draw the cursor in. The
// real program, through a second pass of the value entry and a mixed report, in tmux and inside
// GNU screen: at every prompt the whole pane as the scripted run shows it, no cell in the
// terminal's default background, and the cursor's cell in the foreground the screen holds there.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/scripted_host.h"
#include "tests/e2e/scripted_model.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using console::Script;

// The cells left in the terminal's default background, as "row,column" (the first few).
std::string cellsInDefaultBackground(const PaneScreen& pane) {
  std::string found;
  int count = 0;
  for (std::size_t r = 0; r < pane.rows.size(); ++r) {
    for (std::size_t c = 0; c < pane.rows[r].size(); ++c) {
      if (pane.rows[r][c].colour.background != -1) continue;
      if (++count <= 5) found += std::to_string(r + 1) + "," + std::to_string(c + 1) + " ";
    }
  }
  if (count > 5) found += "and " + std::to_string(count - 5) + " more";
  return found;
}

// At rest after the keys: the pane is the scripted screen, no cell is in the default background,
// and the cell under the shown cursor has the foreground the screen holds for it.
void expectColoursAfter(TmuxSession& tmux, const Script& keys) {
  expectPaneShows(tmux, keys);
  const PaneScreen pane = tmux.capture();
  EXPECT_EQ(cellsInDefaultBackground(pane), "") << pane.dump();
  const Model model = scriptedModel(keys);
  if (!model.cursor.visible) return;
  const auto cell = [&](const PaneScreen& s) {
    return s.rows.at(static_cast<std::size_t>(model.cursor.row - 1))
        .at(static_cast<std::size_t>(model.cursor.column - 1));
  };
  EXPECT_EQ(cell(pane).colour.foreground, cell(model.screen).colour.foreground)
      << "the cell under the cursor at " << model.cursor << "\n"
      << pane.dump();
}

// Two passes of the value entry (N at the first confirmation), a mixed acidosis whose offer is
// declined, the menu below the report, and a menu answer it does not know.
void runThroughAMixedReport(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  Script keys = Script().enter();
  tmux.press("Enter");
  expectColoursAfter(tmux, keys);
  const std::vector<std::string> lines = {"A", "35", "7.3", "140", "100", "20",
                                          "N", "60", "7.2", "140", "100", "20",
                                          "Y", "",   "xyz", "A",   "50"};
  for (const std::string& line : lines) {
    SCOPED_TRACE("after the line \"" + line + "\"");
    keys.line(line);
    if (!line.empty()) tmux.type(line);
    tmux.press("Enter");
    expectColoursAfter(tmux, keys);
  }
}

TEST(TerminalColours, EveryCellInItsBackgroundInTmux) {
  TmuxSession tmux;
  runThroughAMixedReport(tmux);
}

TEST(TerminalColours, EveryCellInItsBackgroundInsideScreenWithoutBackgroundErase) {
  TmuxSession tmux(PaneShell::insideScreen);
  runThroughAMixedReport(tmux);
  // Q at the value entry's confirmation ends the program, and with it the screen session.
  for (const char* line : {"7.4", "140", "104", "24", "Q"}) {
    tmux.type(line);
    tmux.press("Enter");
  }
  EXPECT_TRUE(tmux.waitForExit(10s).has_value()) << tmux.capture().dump();
}

}  // namespace
}  // namespace e2e
