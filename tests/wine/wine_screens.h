// The end-to-end tests under Wine: the screens of zandiro.exe compared with the scripted run of the
// same keys, as the pane shows them and as the console holds them.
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

}  // namespace e2e::wine
