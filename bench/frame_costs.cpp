// The byte counts of the ways to show the same screens, and the lower bound.
//
// The lower bound is the least that a renderer of the portable sequences could send: printable
// characters, BS, CR, IND, CUP (ESC[r;cH, or ESC[rH and ESC[H where the column or both are 1),
// CUU, CUD, CUF and CUB (the count left out when 1), SGR with the parameters 0, 5, 25, 30-37,
// 40-47 and 90-97 written out, DECTCEM, DECAWM, ED 2 to clear the terminal when it is taken over,
// and DECSTBM for a scroll region over the grid's scrolling rows, to repeat the grid's own
// scrolls; sent in any order and grouping, to show each screen of the session where the program
// waits for a key, on a terminal that may lack background-colour erase
// (so no erase paints a cell in a PC colour), may be wider than 80 columns (so after the last
// column the cursor's column is not known) and may take 30-37 after 90-97 as still bright (so
// only SGR 0 goes from a bright foreground to a dark one). A frame must do what the tests check:
// write every cell that does not look as the screen has it, leave the cursor at the Console's
// cursor, shown or hidden as the screen has it. Its cost is bounded part by part, each part by
// what any order of writing must pay:
//
//   cells    a byte for each cell that must be written;
//   moves    the larger of two bounds. Row by row: for each run of cells on a row, the cheaper of
//            writing the gap before it again and landing on its first cell, which costs 2 bytes
//            (IND) where the cell above and to the left is written in the frame, from where the
//            cursor then stands, else 3 (CUF, CUB, CUU and CUD are 3 or more, a BS must start
//            two columns right of a cell not yet written, and IND from elsewhere needs a move to
//            get there); 3 for a row's only run when it starts at column 1 of another row (CR
//            and IND, or CUP); the way along the row when the cursor stands on it; and a byte at
//            the end unless the last cell written can be the one before the Console's cursor.
//            Or the cheapest assignment of each place the cursor leaves from to a distinct place
//            it arrives at (see frameBound), each pair at the cost of the shortest move between
//            them, writing cells again to step right included;
//   colours  every look (colours and blink) the cells need, a blank taking any foreground,
//            entered once by the cheapest SGR into it (4 bytes for SGR 5 alone, else 5), but one
//            the terminal may already be in; with the row-by-row moves, also each change of look
//            inside a run beyond those entries, which needs an SGR there or a landing of its own;
//   cursor   DECTCEM where the cursor's visibility changes;
//   scrolls  where the grid scrolled by fewer than 24 rows since the last frame, the cheaper of
//            not repeating the scroll and repeating it: a line feed (IND, 2 bytes) a row, the
//            cursor brought to row 24 (2 bytes unless it stands there), the region taken as set
//            already, and every cell of the rows brought in written, since the terminal fills
//            them in colours of its own;
//
// and the terminal taken over once (SGR 0 and ED 2 to clear around the grid, DECTCEM to hide the
// cursor, DECAWM off, an absolute move to begin with) and given back once (SGR 0, DECAWM on, the
// cursor shown, the scroll region reset if a scroll used it). Between frames only what the screens
// fix is taken as known, the cells and the cursor; the look in force and the scroll region are
// taken at their most favourable. A blank's foreground shows only under a visible cursor, and the
// bound takes a blank as written in whatever foreground the cursor will want on it: it counts as
// changed only where a visible cursor stood on it at the frame before, in another foreground,
// since any other blank may have been written again unseen.
// A renderer that cannot see the screens to come, or writes in reading order, pays more than the
// bound for the colours; the README says how much.
#include "bench/frame_costs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "vt/escape_codes.h"
#include "vt/renderer.h"

namespace bench {
namespace {

using console::Cell;
using console::columns;
using console::lastScrollingRow;
using console::rows;
using console::Screen;
namespace escape = vt::escape;

using vt::Look;
using vt::lookChange;
using vt::lookOf;
using vt::looksSame;
constexpr char unknownCharacter = vt::Display::unknownCharacter;

std::size_t size(std::string_view s) {
  return s.size();
}

bool isUnderCursor(const Screen& s, int row, int column) {
  return s.state.cursorVisible && s.state.cursorRow == row && s.state.cursorColumn == column;
}

bool isBlank(const Cell& cell) {
  return cell.character == ' ';
}

bool visiblyDifferent(const Screen& a, const Screen& b) {
  if (a.state.cursorVisible != b.state.cursorVisible) return true;
  if (b.state.cursorVisible &&
      (a.state.cursorRow != b.state.cursorRow || a.state.cursorColumn != b.state.cursorColumn))
    return true;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (!looksSame(a.at(r, c), b.at(r, c), isUnderCursor(b, r, c))) return true;
    }
  }
  return false;
}

std::size_t cupCost(int row, int column) {
  std::string s;
  escape::appendShortCursorTo(s, row, column);
  return s.size();
}

// A renderer without memory: every frame hides the cursor, moves to the start of each row, writes
// its 80 cells with a colour change wherever the look changes, and places and shows the cursor.
std::size_t fullRedraw(const Screen& s) {
  std::size_t bytes = size(escape::hideCursor);
  std::optional<Look> look;
  for (int r = 1; r <= rows; ++r) {
    bytes += cupCost(r, 1);
    for (int c = 1; c <= columns; ++c) {
      const Cell& cell = s.at(r, c);
      const Cell written =
          look ? Cell{cell.character, look->foreground, look->background, look->blink} : Cell{};
      // Here every blank, the one under the cursor too, is taken in any foreground.
      if (!look || !looksSame(written, cell, false)) {
        bytes += lookChange(look, lookOf(cell)).size();
        look = lookOf(cell);
      }
      ++bytes;
    }
  }
  bytes += cupCost(s.state.cursorRow, s.state.cursorColumn);
  if (s.state.cursorVisible) bytes += size(escape::showCursor);
  return bytes;
}

// ---- The lower bound ----

// What the terminal shows as far as every renderer must have it: the last screen, cell by cell.
// A blank's foreground is pinned only under the visible cursor of the frame before.
struct Terminal {
  Terminal() {
    for (auto& row : shown.cells)
      row.fill(Cell{unknownCharacter, 0, 0, false});
  }
  Screen shown;  // only the cells are used
  std::array<std::array<bool, columns>, rows> pinned{};
  bool taken = false;  // false before the first frame: the cursor's place is not known
  int cursorRow = 0;
  int cursorColumn = 0;  // -1: anywhere on its row (after a scroll)
  bool cursorVisible = true;
  bool regionUsed = false;
};

// A run of cells that must be written, on one row: columns first to last.
struct Run {
  int first;
  int last;
};

// Which cells a frame must write.
using Written = std::array<std::array<bool, columns>, rows>;

bool written(const Written& w, int row, int column) {
  return row >= 1 && column >= 1 &&
         w[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

// The least a move costs that lands on a cell of column 2 or more, the cell before it not written
// just then: IND (2 bytes) from the cell above, where the cursor stands after writing the cell
// above and to the left; anything else (CUF, CUB, CUU, CUD, two or more BS, or a move to the row
// above first) costs 3 or more.
std::size_t landing(const Written& w, int row, int column) {
  return written(w, row - 1, column - 1) ? 2 : 3;
}

// The least the cursor's arrivals on one row cost: see the top of the file.
std::size_t rowMoves(const Terminal& t, const Written& w, int row, const std::vector<Run>& runs) {
  std::size_t bytes = 0;
  const int a = runs.front().first;
  if (t.taken && t.cursorRow == row) {
    // Along the row from where the cursor stands (BS, CR, or the cells in between written), or
    // away and back, 3 or more.
    std::size_t along = 0;
    if (t.cursorColumn == -1 || t.cursorColumn == a) {
      along = 0;
    } else if (a == 1) {
      along = 1;  // CR
    } else {
      along = static_cast<std::size_t>(std::abs(a - t.cursorColumn));
    }
    bytes += std::min<std::size_t>(along, 3);
  } else if (a == 1) {
    // Column 1 of another row: CR and IND, or CUP, 3 bytes; or a CR once the cursor has come onto
    // the row at a later run, which then costs its whole landing rather than its gap.
    std::size_t enterLater = 3;
    for (std::size_t i = 1; i < runs.size(); ++i) {
      const auto gap = static_cast<std::size_t>(runs[i].first - runs[i - 1].last - 1);
      const std::size_t land = landing(w, row, runs[i].first);
      enterLater = std::min(enterLater, 1 + land - std::min(gap, land));
    }
    bytes += enterLater;
  } else {
    bytes += landing(w, row, a);
  }
  for (std::size_t i = 1; i < runs.size(); ++i) {
    const auto gap = static_cast<std::size_t>(runs[i].first - runs[i - 1].last - 1);
    bytes += std::min(gap, landing(w, row, runs[i].first));
  }
  return bytes;
}

// Where the cursor stands: row 0 when not known; column 0 when not known (after the last column),
// -1 when any column will do (after a scroll).
struct Place {
  int row;
  int column;
};

// The least that brings the cursor from one place to another: the shortest plain move, or writing
// cells again to step right along the row (from where it stands, or from column 1 after a CR).
std::size_t moveCost(const Place& from, const Place& to) {
  std::string cup;
  escape::appendShortCursorTo(cup, to.row, to.column);
  std::size_t best = cup.size();
  if (from.row == 0) return best;
  const std::optional<std::string> vertical =
      vt::rowMove(from.row, to.row, vt::ScrollRegion::wholeDisplay);
  if (!vertical) return best;
  std::size_t along = 0;
  if (from.column != -1) {
    along = vt::columnMove(from.column, to.column).size();
    if (from.column > 0 && to.column > from.column) {
      along = std::min<std::size_t>(along, static_cast<std::size_t>(to.column - from.column));
    }
    along = std::min<std::size_t>(along, static_cast<std::size_t>(to.column));
  }
  return std::min(best, vertical->size() + along);
}

// The least-cost assignment of each place the cursor leaves from (where the frame finds it, the
// end of each run) to a distinct place it must arrive at (the start of each run, the Console's
// cursor at the end): every order of writing the runs is one such assignment, so its cost bounds
// the moves of any order from below. Kuhn and Munkres' algorithm with potentials.
std::vector<std::size_t> cheapestAssignment(const std::vector<std::vector<std::size_t>>& cost) {
  const std::size_t n = cost.size();
  constexpr long long infinite = 1LL << 40;
  std::vector<long long> u(n + 1), v(n + 1);
  std::vector<std::size_t> match(n + 1, 0), way(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    match[0] = i;
    std::size_t j0 = 0;
    std::vector<long long> least(n + 1, infinite);
    std::vector<bool> used(n + 1, false);
    do {
      used[j0] = true;
      const std::size_t i0 = match[j0];
      long long delta = infinite;
      std::size_t j1 = 0;
      for (std::size_t j = 1; j <= n; ++j) {
        if (used[j]) continue;
        const long long c = static_cast<long long>(cost[i0 - 1][j - 1]) - u[i0] - v[j];
        if (c < least[j]) {
          least[j] = c;
          way[j] = j0;
        }
        if (least[j] < delta) {
          delta = least[j];
          j1 = j;
        }
      }
      for (std::size_t j = 0; j <= n; ++j) {
        if (used[j]) {
          u[match[j]] += delta;
          v[j] -= delta;
        } else {
          least[j] -= delta;
        }
      }
      j0 = j1;
    } while (match[j0] != 0);
    do {
      const std::size_t j1 = way[j0];
      match[j0] = match[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  // The departure assigned to each arrival.
  std::vector<std::size_t> from(n);
  for (std::size_t j = 1; j <= n; ++j)
    from[j - 1] = match[j] - 1;
  return from;
}

// The SGR cost of entering a look from the cheapest look next to it.
std::size_t entryCost(bool blink) {
  std::string s;
  escape::appendSgrParameters(s, {blink ? escape::blinkSgr : escape::foregroundSgr[0]});
  return s.size();
}

// What a cell asks of the look it is written in: its colours and blink, or for a blank not under
// the cursor its background and blink alone.
struct Need {
  Look look;
  bool anyForeground;
  int row;
  int column;
};

bool fits(const Need& n, const Look& l) {
  return n.look.background == l.background && n.look.blink == l.blink &&
         (n.anyForeground || n.look.foreground == l.foreground);
}

// The least the colour changes of a frame cost: see the top of the file.
std::size_t colourCost(const std::vector<std::vector<Need>>& runs,
                       const Written& w,
                       bool firstFrame,
                       bool withSplits) {
  // The looks needed: the exact ones, and a look for each background and blink of the blanks that
  // none of them has.
  std::vector<Look> exact;
  std::vector<Look> blankOnly;
  for (const auto& run : runs) {
    for (const Need& n : run) {
      if (!n.anyForeground && std::find(exact.begin(), exact.end(), n.look) == exact.end()) {
        exact.push_back(n.look);
      }
    }
  }
  for (const auto& run : runs) {
    for (const Need& n : run) {
      if (!n.anyForeground) continue;
      const auto covers = [&n](const Look& l) { return fits(n, l); };
      if (std::none_of(exact.begin(), exact.end(), covers) &&
          std::none_of(blankOnly.begin(), blankOnly.end(), covers)) {
        blankOnly.push_back(n.look);
      }
    }
  }
  std::size_t entries = 0;
  std::size_t dearest = 0;
  std::size_t looks = 0;
  for (const auto* list : {&exact, &blankOnly}) {
    for (const Look& l : *list) {
      entries += entryCost(l.blink);
      dearest = std::max(dearest, entryCost(l.blink));
      ++looks;
    }
  }
  if (looks == 0) return 0;
  // The look in force may be any of them, except after the take-over's reset, which leaves the
  // terminal's own colours: the first look then names both colours, 3 bytes more.
  if (firstFrame) {
    entries += 3;
  } else {
    entries -= dearest;
    --looks;
  }
  // The fewest changes of look inside the runs, the looks that fit the cells so far narrowed at
  // each cell and a change where none is left; each either an SGR there or a landing of its own
  // on the cell after it. The SGRs that enter the looks can stand at as many of them, the dearest
  // to land on; the rest cost at least their landing.
  if (!withSplits) return entries;
  std::vector<std::size_t> landings;
  for (const auto& run : runs) {
    std::optional<Need> together;
    for (const Need& n : run) {
      if (!together) {
        together = n;
        continue;
      }
      const bool same = together->look.background == n.look.background &&
                        together->look.blink == n.look.blink &&
                        (together->anyForeground || n.anyForeground ||
                         together->look.foreground == n.look.foreground);
      if (!same) {
        landings.push_back(landing(w, n.row, n.column));
        together = n;
      } else if (together->anyForeground && !n.anyForeground) {
        together = n;
      }
    }
  }
  std::sort(landings.begin(), landings.end());
  const std::size_t split = landings.size() > looks ? landings.size() - looks : 0;
  for (std::size_t i = 0; i < split; ++i)
    entries += landings[i];
  return entries;
}

// One frame's bound from what the terminal shows, the terminal brought to the screen; the scrolls
// are repeated first when asked for.
ByteKinds frameBound(Terminal& t, const Screen& s, int scrolls) {
  ByteKinds bytes;
  const bool firstFrame = !t.taken;
  if (firstFrame) {
    bytes.takeOverAndGiveBack +=
        size(escape::resetAttributes) + size(escape::eraseDisplay) + size(escape::autowrapOff);
    bytes.cursor += size(escape::hideCursor);
    t.cursorVisible = false;
  }
  if (scrolls > 0) {
    bytes.scrolls += static_cast<std::size_t>(scrolls) * size(escape::index) +
                     (t.cursorRow == lastScrollingRow ? 0 : 2);
    auto& cells = t.shown.cells;
    std::move(cells.begin() + scrolls, cells.begin() + lastScrollingRow, cells.begin());
    std::move(t.pinned.begin() + scrolls, t.pinned.begin() + lastScrollingRow, t.pinned.begin());
    for (int r = lastScrollingRow - scrolls; r < lastScrollingRow; ++r) {
      cells[static_cast<std::size_t>(r)].fill(Cell{unknownCharacter, 0, 0, false});
    }
    t.cursorRow = lastScrollingRow;
    t.cursorColumn = -1;
    t.regionUsed = true;
  }

  std::vector<std::vector<Need>> needs;  // the cells of each run, for the colours
  Written w{};
  std::size_t rowByRow = firstFrame ? 1 : 0;  // the first arrival is an absolute move, 3 bytes
  bool lastBeforeCursorWritten = false;
  bool anyWritten = false;
  for (int r = 1; r <= rows; ++r) {
    std::vector<Run> runs;
    for (int c = 1; c <= columns; ++c) {
      const Cell& wanted = s.at(r, c);
      Cell& shown = t.shown.at(r, c);
      bool& pinned = t.pinned[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      const bool underCursor = isUnderCursor(s, r, c);
      if (looksSame(shown, wanted, underCursor && pinned)) {
        if (underCursor) {
          shown.foreground = wanted.foreground;
          pinned = true;
        }
        continue;
      }
      ++bytes.cells;
      anyWritten = true;
      w[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = true;
      const Need need{lookOf(wanted), isBlank(wanted) && !underCursor, r, c};
      if (runs.empty() || runs.back().last != c - 1) {
        runs.push_back({c, c});
        needs.emplace_back();
      } else {
        runs.back().last = c;
      }
      needs.back().push_back(need);
      shown = wanted;
      pinned = !isBlank(wanted) || underCursor;
      if (r == s.state.cursorRow && c == s.state.cursorColumn - 1) lastBeforeCursorWritten = true;
    }
    if (!runs.empty()) rowByRow += rowMoves(t, w, r, runs);
  }
  // A blank's foreground stays pinned only under a visible cursor: once the frame is shown, a
  // renderer may write any blank elsewhere again in any foreground without a visible change.
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (isBlank(t.shown.at(r, c)) && !isUnderCursor(s, r, c)) {
        t.pinned[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = false;
      }
    }
  }
  const bool cursorMoved =
      t.cursorRow != s.state.cursorRow || t.cursorColumn != s.state.cursorColumn;
  if (anyWritten ? !lastBeforeCursorWritten : (t.taken && cursorMoved)) rowByRow += 1;

  // The moves bounded two ways, each with the colours to match; the larger bound holds. Row by
  // row, as above, with the changes of look inside runs; or by the cheapest assignment of the
  // places the cursor leaves from (where the frame finds it, the end of each run) to distinct
  // places it must arrive at (the start of each run, the Console's cursor at the end), with the
  // looks entered alone. Every order of writing the runs is one such assignment, and the cost of
  // going from one run to another is at least the shortest move between them, so the cheapest
  // assignment bounds the moves of any order from below. A run of two cells or more may be
  // written in pieces, in any order of them: its right part first, then its left part, ending on
  // the Console's cursor in the middle of the run, as the renderer does with a row a scroll
  // brought in. The place between two pieces is left once and arrived at once; joining the move
  // that arrives there with the one that leaves costs no more, by the triangle inequality of
  // moves, but may join a run's end to its own start, or where the frame begins to where it ends
  // when the cursor stands just after a cell written. Only where neither can happen are they
  // ruled out, so that the assignment bounds every way of cutting the runs too.
  struct Piece {
    int row, first, last;
  };
  std::vector<Piece> runs;
  for (const auto& run : needs)
    runs.push_back({run.front().row, run.front().column, run.back().column});
  constexpr std::size_t never = std::size_t{1} << 30;
  const Place start{t.taken ? t.cursorRow : 0, t.taken ? t.cursorColumn : 0};
  const Place end{s.state.cursorRow, s.state.cursorColumn};
  const std::size_t m = runs.size();
  std::vector<std::vector<std::size_t>> runCost(m + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= m; ++i) {
    const Place from =
        i == 0 ? start
               : Place{runs[i - 1].row, runs[i - 1].last == columns ? 0 : runs[i - 1].last + 1};
    for (std::size_t j = 0; j <= m; ++j) {
      const Place to = j < m ? Place{runs[j].row, runs[j].first} : end;
      // A run's end back to its own start only where the run has two cells or more; where the
      // frame begins straight to where it ends only with the cell before the cursor written.
      const bool toItself = i > 0 && i - 1 == j && runs[j].first == runs[j].last;
      const bool straightThrough = i == 0 && j == m && m > 0 && !lastBeforeCursorWritten;
      if (toItself || straightThrough) {
        runCost[i][j] = never;
      } else {
        runCost[i][j] = from.row == to.row && from.column == to.column ? 0 : moveCost(from, to);
      }
    }
  }
  const std::vector<std::size_t> runOrder = cheapestAssignment(runCost);
  std::size_t runMoves = 0;
  for (std::size_t j = 0; j <= m; ++j)
    runMoves += runCost[runOrder[j]][j];

  const std::size_t coloursByLook = colourCost(needs, w, firstFrame, true);
  const std::size_t entriesAlone = colourCost(needs, w, firstFrame, false);
  if (rowByRow + coloursByLook >= runMoves + entriesAlone) {
    bytes.moves += rowByRow;
    bytes.colours += coloursByLook;
  } else {
    bytes.moves += runMoves;
    bytes.colours += entriesAlone;
  }
  if (t.cursorVisible != s.state.cursorVisible) bytes.cursor += size(escape::showCursor);

  t.taken = true;
  t.cursorRow = s.state.cursorRow;
  t.cursorColumn = s.state.cursorColumn;
  t.cursorVisible = s.state.cursorVisible;
  return bytes;
}

// A frame that follows scrolls of the grid may repeat them first, where that costs less.
ByteKinds boundOf(Terminal& t, const Screen& s, std::uint64_t scrolled) {
  if (scrolled == 0 || scrolled >= static_cast<std::uint64_t>(lastScrollingRow)) {
    return frameBound(t, s, 0);
  }
  Terminal viaScroll = t;
  const ByteKinds withScroll = frameBound(viaScroll, s, static_cast<int>(scrolled));
  Terminal direct = t;
  const ByteKinds withoutScroll = frameBound(direct, s, 0);
  if (withScroll.total() < withoutScroll.total()) {
    t = viaScroll;
    return withScroll;
  }
  t = direct;
  return withoutScroll;
}

void add(ByteKinds& sum, const ByteKinds& more) {
  sum.cells += more.cells;
  sum.moves += more.moves;
  sum.colours += more.colours;
  sum.cursor += more.cursor;
  sum.scrolls += more.scrolls;
  sum.takeOverAndGiveBack += more.takeOverAndGiveBack;
}

}  // namespace

ByteKinds kindsOf(std::string_view b) {
  ByteKinds kinds;
  // The row matters for IND alone: on the bottom row of the region it scrolls, elsewhere it moves.
  int row = 0;
  int bottom = rows;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const char c = b[i];
    if (c != '\x1b') {
      if (c == '\b' || c == '\r') {
        ++kinds.moves;
      } else {
        ++kinds.cells;
      }
      continue;
    }
    if (i + 1 < b.size() && b[i + 1] == 'D') {
      if (row == bottom) {
        kinds.scrolls += 2;
      } else {
        kinds.moves += 2;
        if (row != 0) ++row;
      }
      ++i;
      continue;
    }
    std::size_t end = i + 2;
    while (end < b.size() && !(b[end] >= 0x40 && b[end] <= 0x7e))
      ++end;
    const std::string_view sequence = b.substr(i, end - i + 1);
    const std::string_view parameters = b.substr(i + 2, end - i - 2);
    const int first = parameters.empty() || parameters[0] == '?' ? 0 : std::atoi(parameters.data());
    const char final = b[end];
    if (final == 'H' || final == 'A' || final == 'B' || final == 'C' || final == 'D') {
      kinds.moves += sequence.size();
      if (final == 'H') row = first == 0 ? 1 : first;
      if (final == 'A' && row != 0) row = std::max(1, row - (first == 0 ? 1 : first));
      if (final == 'B' && row != 0) row = std::min(bottom, row + (first == 0 ? 1 : first));
    } else if (final == 'm' && sequence != escape::resetAttributes) {
      kinds.colours += sequence.size();
    } else if (sequence == escape::hideCursor || sequence == escape::showCursor) {
      kinds.cursor += sequence.size();
    } else if (final == 'r') {
      row = 1;
      bottom = parameters.empty() ? rows : std::atoi(parameters.data() + parameters.find(';') + 1);
      if (parameters.empty()) {
        kinds.takeOverAndGiveBack += sequence.size();
      } else {
        kinds.scrolls += sequence.size();
      }
    } else {
      kinds.takeOverAndGiveBack += sequence.size();
    }
    i = end;
  }
  return kinds;
}

FrameCosts measureFrames(const std::vector<Screen>& screens) {
  FrameCosts costs;
  costs.screensShown = screens.size();

  vt::Display display;
  for (const Screen& s : screens) {
    const ByteKinds kinds = kindsOf(vt::renderFrame(display, s));
    add(costs.renderer, kinds);
    costs.rendererPerScreen.push_back(kinds.total());
  }
  if (!screens.empty()) {
    const auto& last = screens.back().state;
    costs.renderer.takeOverAndGiveBack +=
        vt::renderGiveBack(display, last.cursorRow, last.cursorColumn).size();
  }

  Terminal bound;
  const Screen* before = nullptr;
  for (const Screen& s : screens) {
    const bool changed = !before || visiblyDifferent(*before, s) ||
                         before->state.cursorRow != s.state.cursorRow ||
                         before->state.cursorColumn != s.state.cursorColumn;
    if (!changed) {
      costs.boundPerScreen.push_back(0);
      continue;
    }
    ++costs.visibleChanges;
    costs.fullRedrawBytes += fullRedraw(s);
    const std::uint64_t scrolled = before ? s.scrolls - before->scrolls : 0;
    const ByteKinds frame = boundOf(bound, s, scrolled);
    add(costs.lowerBound, frame);
    costs.boundPerScreen.push_back(frame.total());
    before = &s;
  }
  if (bound.taken) {
    costs.lowerBound.takeOverAndGiveBack +=
        size(escape::resetAttributes) + size(escape::autowrapOn) +
        (bound.regionUsed ? size(escape::resetScrollRegion) : 0);
    if (!bound.cursorVisible) costs.lowerBound.cursor += size(escape::showCursor);
  }
  return costs;
}

}  // namespace bench
