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

// The pane as far as capture-pane can tell it. The rows that a scroll brings in are blank in the
// background in force (the renderer sets black first; a client attached to tmux is sent them in
// black), but capture-pane reports no background for cells that were cleared rather than written;
// such a blank is taken to be in the black that the model has there.
PaneScreen asCaptured(PaneScreen pane, const PaneScreen& model) {
  for (std::size_t r = 0; r < pane.rows.size() && r < model.rows.size(); ++r) {
    for (std::size_t c = 0; c < pane.rows[r].size() && c < model.rows[r].size(); ++c) {
      PaneCell& seen = pane.rows[r][c];
      const PaneCell& wanted = model.rows[r][c];
      if (seen.character == ' ' && seen.colour.background == -1 && wanted.character == ' ' &&
          wanted.colour.background == 0) {
        seen.colour.background = 0;
      }
    }
  }
  return pane;
}

void expectSameRows(const PaneScreen& captured, const PaneScreen& model) {
  const PaneScreen pane = asCaptured(captured, model);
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
