// The pane and the console compared with the scripted model.
#include "tests/wine/wine_screens.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/scripted_model.h"
#include "tests/wine/wine_programs.h"

namespace e2e::wine {
namespace {

// Text alone decides when the wait may stop. Colours stay out of it, because the pane can differ
// from the model in them for good, and the wait would then run to its timeout.
bool sameText(const PaneScreen& pane, const PaneScreen& model) {
  for (int row = 1; row <= 25; ++row) {
    if (pane.rowText(row) != model.rowText(row)) return false;
  }
  return true;
}

// A hidden cursor's place is not drawn; only a shown one's is compared.
bool sameCursor(const PaneCursor& shown, const PaneCursor& model) {
  return shown.visible == model.visible && (!model.visible || shown == model);
}

// The terminal's default colours read as the light grey on black that Wine draws in them.
PaneScreen withDefaultsAsGreyOnBlack(PaneScreen pane) {
  // A negative colour stands for the terminal's default. The pane is a copy, so the caller's
  // capture keeps its own values.
  for (auto& row : pane.rows) {
    for (PaneCell& cell : row) {
      if (cell.colour.foreground < 0) cell.colour.foreground = 7;
      if (cell.colour.background < 0) cell.colour.background = 0;
    }
  }
  return pane;
}

// The first row (1-based) with a cell of light grey on another background; 26 when none has.
int firstRowWineDrawsWrongly(const PaneScreen& model) {
  for (int row = 1; row <= 25; ++row) {
    for (const PaneCell& cell : model.rows[static_cast<std::size_t>(row - 1)]) {
      if (cell.colour.foreground == 7 && cell.colour.background != 0) return row;
    }
  }
  return 26;
}

// Expectations rather than assertions, so one run reports every row that differs, with its number
// from the trace.
void expectSameRows(const PaneScreen& shown, const PaneScreen& model, int rows, bool colours) {
  for (int row = 1; row <= rows; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(shown.rowText(row), model.rowText(row));
    if (!colours) continue;
    EXPECT_EQ(shown.textColours(row), model.textColours(row));
    EXPECT_EQ(shown.backgrounds(row), model.backgrounds(row));
  }
}

}  // namespace

void expectConsoleShows(TmuxSession& tmux,
                        const console::Script& keys,
                        std::chrono::milliseconds timeout) {
  const Model model = scriptedModel(keys);
  const auto end = std::chrono::steady_clock::now() + timeout;
  PaneScreen pane = tmux.capture();
  // Running out of time is no failure here: the loop just ends, and the comparisons below, made on
  // the last capture, say which rows are wrong.
  while (!(sameText(pane, model.screen) && sameCursor(tmux.cursor(), model.cursor)) &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(50ms);
    pane = tmux.capture();
  }
  {
    SCOPED_TRACE("the pane");
    // Text is compared on all 25 rows, as the colour pass after it may stop earlier.
    expectSameRows(pane, model.screen, 25, false);
    // With the first such cell on row 10, colours are compared on rows 1 to 9; with none, 26 - 1
    // covers all 25; with one on row 1, no row is left.
    const int wrong = firstRowWineDrawsWrongly(model.screen);
    expectSameRows(withDefaultsAsGreyOnBlack(pane), model.screen, wrong - 1, true);
    EXPECT_TRUE(sameCursor(tmux.cursor(), model.cursor))
        << tmux.cursor() << " where the model has " << model.cursor << "\n"
        << pane.dump();
  }
  // Read once, without polling, so it relies on the wait above having let the screen settle. The
  // assertion must leave the function on failure, since the value is dereferenced below.
  const std::optional<ConsoleView> console = readConsole(tmux);
  ASSERT_TRUE(console) << "the console could not be read";
  SCOPED_TRACE("the console");
  expectSameRows(console->screen, model.screen, 25, true);
  EXPECT_TRUE(sameCursor(console->cursor, model.cursor))
      << console->cursor << " where the model has " << model.cursor;
}

bool waitForShownCursor(TmuxSession& tmux, int row, int column, std::chrono::milliseconds timeout) {
  return tmux.waitForCursor(PaneCursor{row, column, true}, timeout);
}

void toMenuPrompt(TmuxSession& tmux) {
  // Enter is pressed only once the title's prompt is on the pane, and the shown cursor at row 20,
  // column 22 then marks the menu as ready for keys. A failed assertion returns from this function
  // alone; a caller without ASSERT_NO_FATAL_FAILURE goes on.
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE", startTimeout)) << tmux.capture().dump();
  tmux.press("Enter");
  ASSERT_TRUE(waitForShownCursor(tmux, 20, 22)) << tmux.capture().dump();
}

}  // namespace e2e::wine
