// End-to-end test support: the scripted run of the same keys as the model of what the real
// program must show in tmux, and the comparison of the pane with it row by row (text, the colours
// of the characters, the backgrounds of all cells) and its cursor.
#pragma once

#include <chrono>

#include "console/scripted_host.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {

PaneScreen paneOf(const console::Screen& screen);

struct Model {
  PaneScreen screen;
  PaneCursor cursor;
};

// The whole program run on the scripted host with the keys, at rest where it asks for a key the
// script does not have. Fails the test when the run ends otherwise.
Model scriptedModel(const console::Script& keys);

// Every row as the scripted run of the same keys leaves it.
void expectSameAsScripted(const PaneScreen& pane, const console::Script& keys);

// Waits until the pane shows the model's text on every row with its cursor, then compares text,
// colours and backgrounds row by row, and the cursor.
void expectPaneShows(TmuxSession& tmux,
                     const console::Script& keys,
                     std::chrono::milliseconds timeout = 5s);

}  // namespace e2e
