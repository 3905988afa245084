// What a sequence of screens costs on the wire: the terminal renderer's own bytes, the bytes of a
// renderer that redraws every cell of every frame, and a lower bound from the cells that changed.
#pragma once

#include <cstddef>
#include <vector>

#include "console/screen.h"

namespace bench {

struct FrameCosts {
  std::size_t screensShown = 0;     // every screen the program presented
  std::size_t visibleChanges = 0;   // those that differ visibly from the one before
  std::size_t rendererBytes = 0;    // the terminal renderer, the give-back at the end included
  std::size_t fullRedrawBytes = 0;  // every cell of every visibly changed frame
  // The lower bound: the changed cells, one byte each, one cursor move (CUP) per run of them
  // unless the cursor already stands at its start, one colour change per change of colour, and the
  // cursor's own moves and visibility. The blank under a visible cursor is changed when its
  // foreground is not the screen's. A frame after scrolls of the grid may first repeat them with
  // the scroll region, as the renderer does, where that costs less; every cell of the rows that
  // brings in then counts as changed, since the terminal may have filled them in any colours. So
  // does every cell of the first frame, on a terminal that shows whatever it showed before.
  std::size_t lowerBound = 0;
  // The same without repeating scrolls: a plain cell diff.
  std::size_t cellDiffBound = 0;
  // The lower bound with the cheapest move along a row in place of CUP (carriage return,
  // backspaces, CUB or CUF, or writing the cells in between again).
  std::size_t tightBound = 0;
};

FrameCosts measureFrames(const std::vector<console::Screen>& screens);

}  // namespace bench
