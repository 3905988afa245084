// The cell diff: changed cells only, in reading order but for the cursor's row, which comes last;
// the cursor taken to each change by the shortest way there (a plain move or writing again the
// few unchanged cells in between); the colours changed only where a cell needs others, by what
// changes; and the scrolls of the grid since the last frame repeated on the terminal as one
// scroll, in a scroll region that stays set.
#include "vt/renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "console/size_message.h"
#include "vt/escape_codes.h"

namespace vt {

using console::Cell;
using console::cellAt;
using console::columns;
using console::ConsoleState;
using console::indexOf;
using console::lastScrollingRow;
using console::rowAt;
using console::rows;
using console::Screen;
using console::tooSmallMessage;
namespace {

// How many blanks after the cell under a visible cursor are written again in their own foreground
// when they show another: enough for most of the values typed into the program's prompts.
constexpr int blanksAhead = 4;

// A frame longer than this may reach the terminal in more than one read (a network packet carries
// some 1400 bytes), and the terminal may draw what came so far.
constexpr std::size_t hiddenTravelAbove = 1024;

// The system writes only 32-126; anything else would be a control code on the wire.
char visibleCharacter(char c) {
  return c >= 32 && c <= 126 ? c : '?';
}

Cell cellIn(char character, const Look& look) {
  return Cell{character, look.foreground, look.background, look.blink};
}

bool isBright(std::uint8_t colour) {
  return colour != defaultColour && colour >= 8;
}

// The same move repeated: n BS, n IND.
std::string repeated(std::string_view step, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += step;
  return s;
}

std::string step(int n, char final) {
  std::string s;
  escape::appendCursorStep(s, n, final);
  return s;
}

}  // namespace

std::optional<std::string> rowMove(int fromRow, int toRow, ScrollRegion region) {
  if (fromRow == toRow) return std::string();
  if (region == ScrollRegion::unknown) return std::nullopt;
  if (toRow < fromRow) return step(fromRow - toRow, escape::cursorUpFinal);
  if (region == ScrollRegion::grid && toRow > lastScrollingRow) return std::nullopt;
  const int n = toRow - fromRow;
  std::string down = step(n, escape::cursorDownFinal);
  if (static_cast<std::size_t>(2 * n) < down.size()) return repeated(escape::index, n);
  return down;
}

std::string columnMove(int fromColumn, int toColumn) {
  if (fromColumn == toColumn) return {};
  std::string best(1, escape::carriageReturn);
  if (toColumn > 1) best += step(toColumn - 1, escape::cursorForwardFinal);
  if (fromColumn == 0) return best;
  std::string relative;
  if (toColumn > fromColumn) {
    relative = step(toColumn - fromColumn, escape::cursorForwardFinal);
  } else {
    const int n = fromColumn - toColumn;
    relative = step(n, escape::cursorBackFinal);
    if (static_cast<std::size_t>(n) < relative.size()) {
      relative = repeated(std::string_view(&escape::cursorLeft, 1), n);
    }
  }
  return relative.size() < best.size() ? relative : best;
}

namespace {

// Writes one frame's changes into out and keeps the display in step with what it writes.
class FrameWriter {
 public:
  FrameWriter(Display& display, const Screen& screen, std::string& out)
      : d_(display), screen_(screen), out_(out) {
    const ConsoleState& s = screen.state;
    cursorRow_ = s.cursorVisible ? s.cursorRow : 0;
    cursorColumn_ = s.cursorColumn;
  }

  // True once the cursor has been sent to another row than the one it stood on.
  bool travelled() const { return travelled_; }

  void setLook(const Look& look) {
    out_ += lookChange(d_.look, look);
    d_.look = look;
  }

  // The cheapest way there: a plain move, or writing again the unchanged cells before it on its
  // row, from the cursor's column or from column 1 after a CR, once a relative move up or down
  // has reached the row.
  void moveTo(int row, int column) {
    if (d_.cursorRow == row && d_.cursorColumn == column) return;
    const std::string move = cursorMove(d_.cursorRow, d_.cursorColumn, row, column, d_.region);
    if (d_.cursorRow != 0) {
      if (const std::optional<std::string> vertical = rowMove(d_.cursorRow, row, d_.region)) {
        const bool fromHere = d_.cursorColumn != 0 && d_.cursorColumn < column;
        const int from = fromHere ? d_.cursorColumn : 1;
        const std::size_t cost =
            vertical->size() + static_cast<std::size_t>(column - from) + (fromHere ? 0 : 1);
        if (cost < move.size() && canRewrite(row, from, column)) {
          out_ += *vertical;
          if (!fromHere) out_ += escape::carriageReturn;
          if (d_.cursorRow != row) travelled_ = true;
          d_.cursorRow = row;
          for (int c = from; c < column; ++c) {
            Cell& shown = cellAt(d_.cells, row, c);
            out_ += shown.character;
            shown = cellIn(shown.character, *d_.look);
          }
          d_.cursorColumn = column;
          return;
        }
      }
    }
    out_ += move;
    if (d_.cursorRow != row) travelled_ = true;
    d_.cursorRow = row;
    d_.cursorColumn = column;
  }

  // Writes the cell at the cursor, keeping the attributes in force when the cell looks the same
  // in them.
  void paint(int row, int column, const Cell& wanted, bool underCursor) {
    const char c = visibleCharacter(wanted.character);
    if (!d_.look || !looksSame(cellIn(c, *d_.look), wanted, underCursor)) {
      setLook(lookFor(row, column, wanted, underCursor));
    }
    out_ += c;
    cellAt(d_.cells, row, column) = cellIn(c, *d_.look);
    // Autowrap is off: after the last column the cursor stays there, or stands in column 81 on a
    // wider terminal; either way its column is no longer taken for granted, its row still is.
    d_.cursorColumn = column == columns ? 0 : column + 1;
  }

  // Repeats n scrolls of rows 1 to 24 on the terminal: the scroll region over them (set once and
  // left so), the cursor to its bottom row in whatever column, and n line feeds there. What
  // colours the terminal gives the rows brought in is its own affair: with background-colour
  // erase the colours in force, without it (GNU screen by default, tmux's own cells) its default
  // ones, which on a light theme are not black. So they count as unknown, and the diff paints
  // every cell of them.
  void scroll(int n) {
    if (d_.region != ScrollRegion::grid) {
      escape::appendScrollRegion(out_, 1, lastScrollingRow);
      d_.region = ScrollRegion::grid;
      d_.cursorRow = 1;  // setting the region takes the cursor home
      d_.cursorColumn = 1;
    }
    if (d_.cursorRow != lastScrollingRow) {
      std::optional<std::string> move;
      if (d_.cursorRow != 0) move = rowMove(d_.cursorRow, lastScrollingRow, d_.region);
      const std::string toColumn1 =
          cursorMove(d_.cursorRow, d_.cursorColumn, lastScrollingRow, 1, d_.region);
      if (!move || toColumn1.size() < move->size()) {
        move = toColumn1;
        d_.cursorColumn = 1;
      }
      out_ += *move;
      d_.cursorRow = lastScrollingRow;
    }
    out_ += repeated(escape::index, n);
    travelled_ = true;

    auto& cells = d_.cells;
    std::move(cells.begin() + n, cells.begin() + lastScrollingRow, cells.begin());
    std::move(d_.screenCells.begin() + n, d_.screenCells.begin() + lastScrollingRow,
              d_.screenCells.begin());
    std::move(d_.rowShown.begin() + n, d_.rowShown.begin() + lastScrollingRow, d_.rowShown.begin());
    for (int row = lastScrollingRow - n + 1; row <= lastScrollingRow; ++row) {
      rowAt(cells, row).fill(Cell{Display::unknownCharacter, 0, 0, false});
      d_.rowShown[indexOf(row)] = false;
    }
  }

  // Reading order, but for the row of a visible cursor, whose cells before the cursor come last:
  // the frame then ends where the cursor stands, and in the look of the text just before it (a
  // prompt, or the text typed so far), which is the look the next typed key is written in. A
  // row that the screen has not changed since the last frame, and that the cursor does not stand
  // on, is left as it is; the rows are compared byte for byte, a cell having no padding.
  void diffCells() {
    static_assert(sizeof(Cell) == 4);
    for (int row = 1; row <= rows; ++row) {
      const std::size_t r = indexOf(row);
      if (row == cursorRow_) {
        diffColumns(row, cursorColumn_, columns);
        continue;
      }
      if (d_.rowShown[r] && std::memcmp(screen_.cells[r].data(), d_.screenCells[r].data(),
                                        sizeof screen_.cells[r]) == 0) {
        continue;
      }
      diffColumns(row, 1, columns);
    }
    if (cursorRow_ != 0) diffColumns(cursorRow_, 1, cursorColumn_ - 1);
  }

  void diffColumns(int row, int from, int to) {
    for (int column = from; column <= to; ++column) {
      const Cell& wanted = screen_.at(row, column);
      const bool underCursor = isUnderCursor(row, column);
      if (looksSame(cellAt(d_.cells, row, column), wanted, underCursor)) continue;
      moveTo(row, column);
      paint(row, column, wanted, underCursor);
      if (underCursor) column = paintAhead(row, column);
    }
  }

  // After the cell under a visible cursor: the few blanks after it that show another foreground
  // than the screen's own, written again in the look just used (which is theirs). The cursor steps
  // onto them as keys are typed, and each would then need writing again with two colour changes,
  // one to its foreground and one back to the typed text's. Returns the last column written.
  int paintAhead(int row, int column) {
    const int limit = std::min(columns - 1, column + blanksAhead);
    int c = column;
    while (c < limit) {
      const Cell& wanted = screen_.at(row, c + 1);
      const Cell& shown = cellAt(d_.cells, row, c + 1);
      if (visibleCharacter(wanted.character) != ' ' || !d_.look ||
          !looksSame(shown, wanted, false) || looksSame(shown, wanted, true) ||
          lookOf(wanted) != *d_.look) {
        break;
      }
      ++c;
      paint(row, c, wanted, false);
    }
    return c;
  }

 private:
  // The look to write a cell in: its own, but for a blank, which takes any foreground, the one
  // that costs least to change to now and from at the next cell along the row that needs a
  // foreground of its own.
  Look lookFor(int row, int column, const Cell& wanted, bool underCursor) const {
    const Look own = lookOf(wanted);
    if (visibleCharacter(wanted.character) != ' ' || underCursor) return own;
    const std::optional<Look> next = nextLookOnRow(row, column, own);
    Look candidates[3] = {own, own, own};
    if (next) candidates[1].foreground = next->foreground;
    if (d_.look && d_.look->foreground != defaultColour) {
      candidates[2].foreground = d_.look->foreground;
    }
    Look best = own;
    std::size_t bestCost = SIZE_MAX;
    for (const Look& candidate : candidates) {
      const std::size_t cost =
          lookChange(d_.look, candidate).size() + (next ? lookChange(candidate, *next).size() : 0);
      if (cost < bestCost) {
        best = candidate;
        bestCost = cost;
      }
    }
    return best;
  }

  // The look of the next cell to the right that this frame writes with a foreground of its own,
  // while the cells written before it share the blank's background and blink; none otherwise.
  std::optional<Look> nextLookOnRow(int row, int column, const Look& blank) const {
    for (int c = column + 1; c <= columns; ++c) {
      const Cell& wanted = screen_.at(row, c);
      const bool underCursor = isUnderCursor(row, c);
      if (looksSame(cellAt(d_.cells, row, c), wanted, underCursor)) continue;
      if (wanted.background % 8 != blank.background || wanted.blink != blank.blink) break;
      if (visibleCharacter(wanted.character) != ' ' || underCursor) return lookOf(wanted);
    }
    return std::nullopt;
  }

  // Whether the unchanged cells from one column up to another can be written again as they are,
  // in the attributes in force.
  bool canRewrite(int row, int from, int to) const {
    if (!d_.look) return false;
    for (int c = from; c < to; ++c) {
      const Cell& shown = cellAt(d_.cells, row, c);
      if (shown.character == Display::unknownCharacter) return false;
      if (!looksSame(cellIn(shown.character, *d_.look), shown, isUnderCursor(row, c))) {
        return false;
      }
    }
    return true;
  }

  bool isUnderCursor(int row, int column) const {
    return row == cursorRow_ && column == cursorColumn_;
  }

  Display& d_;
  const Screen& screen_;
  std::string& out_;
  bool travelled_ = false;
  // The cell under the visible cursor of the frame being diffed; row 0 when it is hidden.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

// The cells and the cursor's place; the cursor's visibility is settled by the caller.
std::string renderBody(Display& d, const Screen& screen, int scrollsToRepeat, bool& travelled) {
  std::string out;
  FrameWriter w(d, screen, out);
  if (scrollsToRepeat > 0) w.scroll(scrollsToRepeat);
  d.scrolls = screen.scrolls;
  w.diffCells();
  w.moveTo(screen.state.cursorRow, screen.state.cursorColumn);
  travelled = w.travelled();
  d.screenCells = screen.cells;
  d.rowShown.fill(true);
  return out;
}

// Nothing known any more.
void forget(Display& display) {
  display = Display{};
}

}  // namespace

Look lookOf(const Cell& cell) {
  return Look{static_cast<std::uint8_t>(cell.foreground % 16),
              static_cast<std::uint8_t>(cell.background % 8), cell.blink};
}

bool looksSame(const Cell& shown, const Cell& wanted, bool underCursor) {
  const char c = visibleCharacter(wanted.character);
  if (shown.character != c) return false;
  if (shown.background % 8 != wanted.background % 8 || shown.blink != wanted.blink) return false;
  return (c == ' ' && !underCursor) || shown.foreground % 16 == wanted.foreground % 16;
}

std::string lookChange(const std::optional<Look>& from, const Look& to) {
  std::string absolute;
  escape::appendSgr(absolute, to.foreground, to.background, to.blink);
  if (!from) return absolute;
  if (*from == to) return {};
  if (isBright(from->foreground) && !isBright(to.foreground)) return absolute;
  std::string relative = "\x1b[";
  const auto add = [&relative](int parameter) {
    if (relative.size() > 2) relative += ';';
    relative += std::to_string(parameter);
  };
  if (from->foreground != to.foreground) add(escape::foregroundSgr[to.foreground % 16]);
  if (from->background != to.background) add(escape::backgroundSgr[to.background % 8]);
  if (from->blink != to.blink) add(to.blink ? escape::blinkSgr : escape::blinkOffSgr);
  relative += 'm';
  return relative.size() < absolute.size() ? relative : absolute;
}

std::string cursorMove(int fromRow, int fromColumn, int toRow, int toColumn, ScrollRegion region) {
  if (fromRow == toRow && fromColumn == toColumn && fromRow != 0 && fromColumn != 0) return {};
  std::string best;
  escape::appendShortCursorTo(best, toRow, toColumn);
  if (fromRow == 0) return best;
  const std::optional<std::string> vertical = rowMove(fromRow, toRow, region);
  if (!vertical) return best;
  std::string relative = *vertical + columnMove(fromColumn, toColumn);
  return relative.size() < best.size() ? relative : best;
}

std::string renderFrame(Display& display, const Screen& screen) {
  std::string out;
  if (!display.known || screen.scrolls < display.scrolls) {
    // A full repaint: everything on the terminal, inside the grid and outside it, is erased in
    // the terminal's own colours, then every cell is painted. Resetting the scroll region also
    // takes the cursor home, where the painting starts.
    out += escape::resetAttributes;
    out += escape::hideCursor;
    out += escape::autowrapOff;
    out += escape::eraseDisplay;
    out += escape::resetScrollRegion;
    for (auto& row : display.cells)
      row.fill(Cell{Display::unknownCharacter, 0, 0, false});
    display.rowShown.fill(false);
    display.known = true;
    display.scrolls = screen.scrolls;
    display.cursorRow = 1;
    display.cursorColumn = 1;
    display.cursorVisible = false;
    display.look = resetLook;
    display.region = ScrollRegion::wholeDisplay;
  }

  // When the screen scrolled, repeating the scroll on the terminal usually saves sending the rows
  // that moved; both ways are worked out and the shorter one is sent.
  const std::uint64_t scrolled = screen.scrolls - display.scrolls;
  bool travelled = false;
  std::string body;
  if (scrolled > 0 && scrolled < static_cast<std::uint64_t>(lastScrollingRow)) {
    Display withScroll = display;
    bool travelledWithScroll = false;
    std::string scrolledBody =
        renderBody(withScroll, screen, static_cast<int>(scrolled), travelledWithScroll);
    Display without = display;
    body = renderBody(without, screen, 0, travelled);
    if (scrolledBody.size() < body.size()) {
      body = std::move(scrolledBody);
      travelled = travelledWithScroll;
      display = withScroll;
    } else {
      display = without;
    }
  } else {
    body = renderBody(display, screen, 0, travelled);
  }

  // A visible cursor is hidden while it is sent around the screen in a long frame, so that it
  // never shows in passing where the terminal draws the frame before all of it has arrived; a
  // shorter frame arrives in one piece, and typing along a row needs no hiding.
  if (travelled && display.cursorVisible != false && body.size() > hiddenTravelAbove) {
    out += escape::hideCursor;
    display.cursorVisible = false;
  }
  out += body;
  if (screen.state.cursorVisible) {
    if (display.cursorVisible != true) out += escape::showCursor;
    display.cursorVisible = true;
  } else {
    if (display.cursorVisible != false) out += escape::hideCursor;
    display.cursorVisible = false;
  }
  return out;
}

std::string renderTooSmall(Display& display, int terminalColumns, int terminalRows) {
  const std::string message = tooSmallMessage(terminalColumns, terminalRows);
  std::string out;
  out += escape::resetAttributes;
  out += escape::hideCursor;
  out += escape::autowrapOff;
  out += escape::eraseDisplay;
  escape::appendCursorTo(out, 1, 1);
  out += message;
  forget(display);
  return out;
}

std::string renderGiveBack(Display& display, int cursorRow, int cursorColumn) {
  std::string out;
  out += escape::resetAttributes;
  // A screen that shows nothing (the end after Q, which clears it first) is erased once more, now
  // in the terminal's own colours: the user sees the same clear screen, and the shell's lines
  // after the program stand in their colours, not in strips on the program's background.
  const bool blank =
      display.known && std::all_of(display.cells.begin(), display.cells.end(), [](const auto& row) {
        return std::all_of(row.begin(), row.end(),
                           [](const Cell& c) { return c.character == ' '; });
      });
  if (blank) out += escape::eraseDisplay;
  out += escape::resetScrollRegion;
  out += escape::autowrapOn;
  escape::appendCursorTo(out, cursorRow, cursorColumn);
  out += escape::showCursor;
  forget(display);
  return out;
}

}  // namespace vt
