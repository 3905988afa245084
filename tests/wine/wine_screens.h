// The end-to-end tests under Wine: the screens of zandiro.exe compared with the scripted run of the
// same keys, as the pane shows them and as the console holds them; the session they run in and
// the walk to the menu they share.
#pragma once

#include <chrono>

#include "console/scripted_host.h"
#include "tests/e2e/tmux_session.h"

namespace e2e::wine {

using namespace std::chrono_literals;

// Wine starts slowly, more so on a busy machine: every wait of these tests is generous.
inline constexpr auto startTimeout = 60s;
inline constexpr auto stepTimeout = 20s;

// Waits until the pane shows the model's text on every row with its cursor (where it stands when
// it shows), then compares row by row: the text, and the colours as Wine draws them on the
// terminal; then the text, the colours and the cursor as the console holds them. Wine draws a
// cell of light grey on black in the terminal's default colours, which these terminals show as
// just that, so the pane's defaults count as light grey on black. Wine's drawing drops the
// background of a cell of light grey on another background, and of the cells after it: from the
// first such cell of the model on, only the console's own colours are compared.
void expectConsoleShows(TmuxSession& tmux,
                        const console::Script& keys,
                        std::chrono::milliseconds timeout = stepTimeout);

// Polls until the pane's cursor is shown at the place given.
bool waitForShownCursor(TmuxSession& tmux,
                        int row,
                        int column,
                        std::chrono::milliseconds timeout = stepTimeout);

// A session whose pane runs zandiro.exe and ends with its terminal.
class WineSession : public TmuxSession {
 public:
  explicit WineSession(int width = 80, int height = 25)
      : TmuxSession(PaneShell::recorderEndingWithTerminal, width, height) {}
};

// From the start to the menu's prompt: the title, then Enter. A failure is fatal to the caller's
// test when called through ASSERT_NO_FATAL_FAILURE.
void toMenuPrompt(TmuxSession& tmux);

}  // namespace e2e::wine
