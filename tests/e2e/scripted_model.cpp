// The model of a screen from the scripted host, and the row-by-row comparison with the pane.
#include "tests/e2e/scripted_model.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/screen_dump.h"

namespace e2e {
namespace {

bool sameText(const PaneScreen& pane, const PaneScreen& model) {
  for (int row = 1; row <= console::rows; ++row) {
    if (pane.rowText(row) != model.rowText(row)) return false;
  }
  return true;
}

// Every cell as capture-pane reports it, the terminal's default background included: a blank left
// in it rather than in the colour the screen holds shows as a patch on a terminal whose default
// background is not black.
void expectSameRows(const PaneScreen& pane, const PaneScreen& model) {
  for (int row = 1; row <= console::rows; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(pane.rowText(row), model.rowText(row));
    EXPECT_EQ(pane.textColours(row), model.textColours(row));
    EXPECT_EQ(pane.backgrounds(row), model.backgrounds(row));
  }
}

}  // namespace

PaneScreen paneOf(const console::Screen& screen) {
  PaneScreen pane;
  for (const auto& row : screen.cells) {
    std::vector<PaneCell>& cells = pane.rows.emplace_back();
    for (const console::Cell& c : row) {
      cells.push_back(PaneCell{c.character, Colour{c.foreground, c.background, c.blink}});
    }
  }
  return pane;
}

Model scriptedModel(const console::Script& keys) {
  const testing_support::ScriptedRun run = testing_support::runWholeProgram(keys);
  EXPECT_EQ(run.end, console::EndReason::waiting) << testing_support::screenText(run.screen);
  EXPECT_EQ(run.keysLeft, 0u);
  const testing_support::Cursor c = testing_support::cursorOf(run.screen);
  return Model{paneOf(run.screen), PaneCursor{c.row, c.column, c.visible}};
}

void expectSameAsScripted(const PaneScreen& pane, const console::Script& keys) {
  expectSameRows(pane, scriptedModel(keys).screen);
}

void expectPaneShows(TmuxSession& tmux,
                     const console::Script& keys,
                     std::chrono::milliseconds timeout) {
  const Model model = scriptedModel(keys);
  const auto end = std::chrono::steady_clock::now() + timeout;
  PaneScreen pane = tmux.capture();
  while (!(sameText(pane, model.screen) && tmux.cursor() == model.cursor) &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(20ms);
    pane = tmux.capture();
  }
  expectSameRows(pane, model.screen);
  EXPECT_EQ(tmux.cursor(), model.cursor) << pane.dump();
}

}  // namespace e2e
