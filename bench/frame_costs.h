// What the screens of a session cost on the wire: the terminal renderer's own bytes, the bytes of a
// renderer that redraws every cell of every frame, and a lower bound on what any renderer of the
// same portable sequences must send, counted from the screens alone.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace bench {

// Bytes by what they do: the cells written (the changed ones and any written again on the way),
// the cursor's moves, the colour changes, the cursor shown and hidden, the scrolls (scroll region
// and line feeds), and what takes the terminal over and gives it back.
struct ByteKinds {
  std::size_t cells = 0;
  std::size_t moves = 0;
  std::size_t colours = 0;
  std::size_t cursor = 0;
  std::size_t scrolls = 0;
  std::size_t takeOverAndGiveBack = 0;

  std::size_t total() const {
    return cells + moves + colours + cursor + scrolls + takeOverAndGiveBack;
  }
};

struct FrameCosts {
  std::size_t screensShown = 0;     // every screen the program showed: one a wait, one at the end
  std::size_t visibleChanges = 0;   // those that differ visibly from the one before
  ByteKinds renderer;               // the terminal renderer, from its first frame to the give-back
  std::size_t fullRedrawBytes = 0;  // every cell of every visibly changed frame
  // The least that any renderer of the portable sequences could send to show these screens, each
  // where the program waited, on a terminal that may lack background-colour erase: a true lower
  // bound, counted as frame_costs.cpp explains.
  ByteKinds lowerBound;
  // For each screen shown, the renderer's bytes and the bound's.
  std::vector<std::size_t> rendererPerScreen;
  std::vector<std::size_t> boundPerScreen;
};

FrameCosts measureFrames(const std::vector<console::Screen>& screens);

// The renderer's bytes sorted by what they do.
ByteKinds kindsOf(std::string_view bytes);

}  // namespace bench
