// The benchmark's bounds on the bytes a frame needs, on frames small enough to count by hand: what
// a frame costs is the difference it makes to the bound of the frames before it.
#include "bench/frame_costs.h"

#include <vector>

#include <gtest/gtest.h>

namespace bench {
namespace {

using console::Cell;
using console::Screen;

struct Bounds {
  std::size_t lower = 0;
  std::size_t tight = 0;
  std::size_t visibleChanges = 0;
};

// What the last screen adds to the bounds of the ones before it.
Bounds lastFrameCost(const std::vector<Screen>& screens) {
  const FrameCosts all = measureFrames(screens);
  const FrameCosts before = measureFrames({screens.begin(), screens.end() - 1});
  return {all.lowerBound - before.lowerBound, all.tightBound - before.tightBound,
          all.visibleChanges - before.visibleChanges};
}

// Rows 1 to 24 each start with their own letter, so that a scroll moves something worth keeping.
Screen lettered() {
  Screen s;
  for (int r = 1; r <= console::lastScrollingRow; ++r)
    s.at(r, 1).character = static_cast<char>('A' + r - 1);
  return s;
}

TEST(FrameCosts, TheFirstFramePaintsEveryCellSinceTheTerminalShowsWhatItShowedBefore) {
  // A screen of blanks in the default colours: ESC[0;37;40m (10), the 2000 blanks, ESC[r;1H for
  // rows 2 to 25 (8 of 6 bytes, 16 of 7) and ESC[?25l (6) for the hidden cursor.
  const FrameCosts costs = measureFrames({Screen{}});
  EXPECT_EQ(costs.lowerBound, 2176u);
  EXPECT_EQ(costs.tightBound, 2176u);
}

TEST(FrameCosts, ARowAScrollBringsInIsPaintedCellByCellInItsColours) {
  const Screen before = lettered();
  Screen after = before;
  std::move(after.cells.begin() + 1, after.cells.begin() + console::lastScrollingRow,
            after.cells.begin());
  // The program scrolled with blue in force, which a terminal with background-colour erase would
  // fill the row in, and the row is blue on the screen too.
  after.state.background = 1;
  after.cells[console::lastScrollingRow - 1].fill(Cell{' ', 7, 1, false});
  after.scrolls = 1;

  // ESC[1;24r ESC[24;1H ESC D ESC[r (19), then from the top left ESC[24;1H (7), ESC[0;37;44m
  // (10) and the 80 blanks: the terminal may have filled the row in its own default colours.
  const Bounds cost = lastFrameCost({before, after});
  EXPECT_EQ(cost.lower, 116u);
  EXPECT_EQ(cost.tight, 116u);
}

TEST(FrameCosts, TheBlankUnderAVisibleCursorShowsTheScreensForeground) {
  Screen before;
  before.state.cursorVisible = true;
  before.state.cursorRow = 5;
  before.state.cursorColumn = 10;

  struct Case {
    int column;  // where a blank turns red
    std::size_t lower;
    std::size_t tight;
    std::size_t visibleChanges;
  };
  // Under the cursor: ESC[0;31;40m and the blank (11), then back to it with ESC[5;10H (7) or a
  // backspace (1). Anywhere else a blank's foreground shows nowhere.
  for (const Case& c : {Case{10, 18, 12, 1}, Case{20, 0, 0, 0}}) {
    Screen after = before;
    after.at(5, c.column).foreground = 4;
    const Bounds cost = lastFrameCost({before, after});
    EXPECT_EQ(cost.lower, c.lower) << "column " << c.column;
    EXPECT_EQ(cost.tight, c.tight) << "column " << c.column;
    EXPECT_EQ(cost.visibleChanges, c.visibleChanges) << "column " << c.column;
  }
}

}  // namespace
}  // namespace bench
