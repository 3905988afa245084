// The byte counts of the ways to send the same frames. The costs of the control sequences are
// those the terminal renderer sends: a cursor move is CUP "ESC[r;cH" with its real digits, a
// colour change the absolute SGR "ESC[0;fg;bgm", a cursor shown or hidden DECTCEM "ESC[?25h".
#include "bench/frame_costs.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/vt/escape_codes.h"
#include "console/vt/renderer.h"

namespace bench {
namespace {

using console::Cell;
using console::Screen;
namespace escape = console::vt::escape;

using console::vt::Look;
using console::vt::lookOf;
using console::vt::looksSame;
constexpr char unknownCharacter = console::vt::Display::unknownCharacter;

// Whether a cell written in a look shows as the wanted cell, so that no colour change is needed.
bool showsIn(const Look& look, const Cell& wanted, bool underCursor) {
  const Cell written{wanted.character, static_cast<std::uint8_t>(look.foreground),
                     static_cast<std::uint8_t>(look.background), look.blink};
  return looksSame(written, wanted, underCursor);
}

bool isUnderCursor(const Screen& s, int row, int column) {
  return s.state.cursorVisible && s.state.cursorRow == row && s.state.cursorColumn == column;
}

std::size_t cupCost(int row, int column) {
  std::string s;
  escape::appendCursorTo(s, row, column);
  return s.size();
}

std::size_t sgrCost(const Look& look) {
  std::string s;
  escape::appendSgr(s, static_cast<std::uint8_t>(look.foreground),
                    static_cast<std::uint8_t>(look.background), look.blink);
  return s.size();
}

const std::size_t cursorShowCost = escape::showCursor.size();

bool visiblyDifferent(const Screen& a, const Screen& b) {
  if (a.state.cursorVisible != b.state.cursorVisible) return true;
  if (b.state.cursorVisible &&
      (a.state.cursorRow != b.state.cursorRow || a.state.cursorColumn != b.state.cursorColumn))
    return true;
  for (int r = 1; r <= console::rows; ++r) {
    for (int c = 1; c <= console::columns; ++c) {
      if (!looksSame(a.at(r, c), b.at(r, c), isUnderCursor(b, r, c))) return true;
    }
  }
  return false;
}

// A renderer without memory: every frame hides the cursor, moves to the start of each row, writes
// its 80 cells with a colour change wherever the look changes, and places and shows the cursor.
std::size_t fullRedraw(const Screen& s) {
  std::size_t bytes = cursorShowCost;
  bool haveLook = false;
  Look look;
  for (int r = 1; r <= console::rows; ++r) {
    bytes += cupCost(r, 1);
    for (int c = 1; c <= console::columns; ++c) {
      const Cell& cell = s.at(r, c);
      // Here every blank, the one under the cursor too, is taken in any foreground.
      if (!haveLook || !showsIn(look, cell, false)) {
        look = lookOf(cell);
        haveLook = true;
        bytes += sgrCost(look);
      }
      ++bytes;
    }
  }
  if (s.state.cursorVisible)
    bytes += cupCost(s.state.cursorRow, s.state.cursorColumn) + cursorShowCost;
  return bytes;
}

// What the terminal shows, for the lower bound. A fresh terminal holds whatever was on it before,
// in colours of its own, which need not be any of the screen's: every cell is unknown and so are
// the colours in force. Its cursor is shown at the top left.
struct Terminal {
  Terminal() {
    for (auto& row : cells.cells)
      row.fill(Cell{unknownCharacter, 0, 0, false});
  }
  Screen cells;  // only the cells are used
  std::optional<Look> look;
  int cursorRow = 1;
  int cursorColumn = 1;  // 0 when unknown (after the last column)
  bool cursorVisible = true;
};

std::size_t digits(int n) {
  return n >= 10 ? 2 : 1;
}

// What it costs to bring the cursor to a cell. A plain move is CUP. The cheapest move also takes,
// along the cursor's row, carriage return to column 1, backspaces or CUB back, CUF forward, or
// writing the cells in between again.
std::size_t moveCost(const Terminal& t, int row, int column, bool cheapest) {
  if (t.cursorRow == row && t.cursorColumn == column) return 0;
  std::size_t cost = cupCost(row, column);
  if (!cheapest || t.cursorRow != row || t.cursorColumn == 0) return cost;
  const int delta = column - t.cursorColumn;
  const auto steps = static_cast<std::size_t>(delta < 0 ? -delta : delta);
  if (column == 1) cost = std::min<std::size_t>(cost, 1);
  cost = std::min(cost, 3 + digits(static_cast<int>(steps)));
  cost = std::min(cost, steps);
  return cost;
}

// The least a frame can send from what the terminal shows: the changed and the unknown cells
// themselves, one byte each; a cursor move where a run of them does not start at the cursor; a
// colour change where a cell needs other colours; and the cursor placed and shown or hidden as the
// screen has it. The blank under a visible cursor counts as changed when its foreground is not the
// screen's, since the cursor is drawn in it; other blanks ignore their foreground.
std::size_t diffCost(Terminal& t, const Screen& s, bool cheapestMoves) {
  std::size_t bytes = 0;
  for (int r = 1; r <= console::rows; ++r) {
    for (int c = 1; c <= console::columns; ++c) {
      const Cell& wanted = s.at(r, c);
      Cell& shown = t.cells.at(r, c);
      const bool underCursor = isUnderCursor(s, r, c);
      if (looksSame(shown, wanted, underCursor)) continue;
      bytes += moveCost(t, r, c, cheapestMoves);
      if (!t.look || !showsIn(*t.look, wanted, underCursor)) {
        t.look = lookOf(wanted);
        bytes += sgrCost(*t.look);
      }
      ++bytes;
      shown = Cell{wanted.character, static_cast<std::uint8_t>(t.look->foreground),
                   static_cast<std::uint8_t>(t.look->background), t.look->blink};
      t.cursorRow = r;
      t.cursorColumn = c == console::columns ? 0 : c + 1;
    }
  }
  if (s.state.cursorVisible) {
    bytes += moveCost(t, s.state.cursorRow, s.state.cursorColumn, cheapestMoves);
    t.cursorRow = s.state.cursorRow;
    t.cursorColumn = s.state.cursorColumn;
    if (!t.cursorVisible) bytes += cursorShowCost;
  } else if (t.cursorVisible) {
    bytes += cursorShowCost;
  }
  t.cursorVisible = s.state.cursorVisible;
  return bytes;
}

// Repeats n scrolls of rows 1 to 24 as the renderer does (scroll region, cursor to its bottom row,
// n index steps, the region back), then sends the diff. The rows brought in are unknown: a terminal
// with background-colour erase fills them in the colours in force, one without it (GNU screen by
// default, tmux) in its own default colours. No erase paints a colour on the latter, and repeating
// a character is not among the sequences every terminal takes, so the cheapest correct way to paint
// such a row is to write each of its 80 characters, with a colour change where the colours change:
// the diff counts exactly that, since an unknown cell matches nothing.
std::size_t scrollThenDiffCost(Terminal& t, const Screen& s, int n, bool cheapestMoves) {
  std::string region;
  escape::appendScrollRegion(region, 1, console::lastScrollingRow);
  const std::size_t bytes = region.size() + cupCost(console::lastScrollingRow, 1) +
                            static_cast<std::size_t>(n) * escape::index.size() +
                            escape::resetScrollRegion.size();
  auto& cells = t.cells.cells;
  std::move(cells.begin() + n, cells.begin() + console::lastScrollingRow, cells.begin());
  for (int r = console::lastScrollingRow - n; r < console::lastScrollingRow; ++r)
    cells[static_cast<std::size_t>(r)].fill(Cell{unknownCharacter, 0, 0, false});
  t.cursorRow = 1;  // resetting the region homes the cursor
  t.cursorColumn = 1;
  return bytes + diffCost(t, s, cheapestMoves);
}

// The cost of one frame, where a frame that follows scrolls of the grid may first repeat them.
std::size_t boundCost(Terminal& t, const Screen& s, std::uint64_t scrolled, bool cheapestMoves) {
  if (scrolled == 0 || scrolled >= static_cast<std::uint64_t>(console::lastScrollingRow))
    return diffCost(t, s, cheapestMoves);
  Terminal viaScroll = t;
  const std::size_t withScroll =
      scrollThenDiffCost(viaScroll, s, static_cast<int>(scrolled), cheapestMoves);
  Terminal direct = t;
  const std::size_t withoutScroll = diffCost(direct, s, cheapestMoves);
  t = withScroll < withoutScroll ? viaScroll : direct;
  return std::min(withScroll, withoutScroll);
}

}  // namespace

FrameCosts measureFrames(const std::vector<Screen>& screens) {
  FrameCosts costs;
  costs.screensShown = screens.size();

  console::vt::Display display;
  for (const Screen& s : screens)
    costs.rendererBytes += console::vt::renderFrame(display, s).size();
  if (!screens.empty()) {
    const auto& last = screens.back().state;
    costs.rendererBytes +=
        console::vt::renderGiveBack(display, last.cursorRow, last.cursorColumn).size();
  }

  Terminal plain;
  Terminal scrolling;
  Terminal tight;
  const Screen* before = nullptr;
  for (const Screen& s : screens) {
    if (before && !visiblyDifferent(*before, s)) continue;
    ++costs.visibleChanges;
    costs.fullRedrawBytes += fullRedraw(s);
    costs.cellDiffBound += diffCost(plain, s, false);
    const std::uint64_t scrolled = before ? s.scrolls - before->scrolls : 0;
    costs.lowerBound += boundCost(scrolling, s, scrolled, false);
    costs.tightBound += boundCost(tight, s, scrolled, true);
    before = &s;
  }
  return costs;
}

}  // namespace bench
