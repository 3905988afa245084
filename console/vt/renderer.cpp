// The cell diff: changed cells only, the cursor moved only where the next change is not where it
// stands, the attributes changed only where a cell needs others, and a scroll of the grid repeated
// on the terminal with its scroll region.
#include "console/vt/renderer.h"

#include <algorithm>
#include <string_view>

#include "console/size_message.h"
#include "console/vt/escape_codes.h"

namespace console::vt {
namespace {

// The system writes only 32-126; anything else would be a control code on the wire.
char visibleCharacter(char c) {
  return c >= 32 && c <= 126 ? c : '?';
}

Cell cellIn(char character, const Look& look) {
  return Cell{character, look.foreground, look.background, look.blink};
}

std::string cursorTo(int row, int column) {
  std::string s;
  escape::appendCursorTo(s, row, column);
  return s;
}

// Writes one frame's changes into out and keeps the display in step with what it writes.
class FrameWriter {
 public:
  FrameWriter(Display& display, std::string& out) : d_(display), out_(out) {}

  // True once the cursor has been sent somewhere other than along the row it writes.
  bool jumped() const { return jumped_; }

  void setLook(const Look& look) {
    if (d_.look == look) return;
    escape::appendSgr(out_, look.foreground, look.background, look.blink);
    d_.look = look;
  }

  // The cheapest way there: backspaces, a relative move or rewriting the few unchanged cells in
  // between when the cursor is on the same row, else CUP.
  void moveTo(int row, int column) {
    if (d_.cursorRow == row && d_.cursorColumn == column) return;
    const std::string absolute = cursorTo(row, column);
    if (d_.cursorRow == row && d_.cursorColumn != 0) {
      const int delta = column - d_.cursorColumn;
      if (delta < 0 && -delta <= 3) {
        out_.append(static_cast<std::size_t>(-delta), escape::cursorLeft);
        d_.cursorColumn = column;
        return;
      }
      if (delta > 0 && static_cast<std::size_t>(delta) < absolute.size() &&
          canRewrite(row, d_.cursorColumn, column)) {
        for (int c = d_.cursorColumn; c < column; ++c) {
          Cell& shown = d_.cells[row - 1][c - 1];
          out_ += shown.character;
          shown = cellIn(shown.character, *d_.look);
        }
        d_.cursorColumn = column;
        return;
      }
    }
    out_ += absolute;
    d_.cursorRow = row;
    d_.cursorColumn = column;
    jumped_ = true;
  }

  // Writes the cell at the cursor, keeping the attributes in force when the cell looks the same
  // in them.
  void paint(int row, int column, const Cell& wanted, bool underCursor) {
    const char c = visibleCharacter(wanted.character);
    if (!d_.look || !looksSame(cellIn(c, *d_.look), wanted, underCursor)) setLook(lookOf(wanted));
    out_ += c;
    d_.cells[row - 1][column - 1] = cellIn(c, *d_.look);
    // Autowrap is off: after the last column the cursor stays there, or stands in column 81 on a
    // wider terminal; either way its place is no longer taken for granted.
    if (column == columns) {
      d_.cursorRow = 0;
      d_.cursorColumn = 0;
    } else {
      d_.cursorColumn = column + 1;
    }
  }

  // Repeats n scrolls of rows 1 to 24 on the terminal: the scroll region over them, n line feeds
  // on its bottom row, the region back to the whole display. What colours the terminal gives the
  // rows brought in is its own affair: with background-colour erase the colours in force, without
  // it (GNU screen by default, tmux's own cells) its default ones, which on a light theme are not
  // black. So they count as unknown, and the diff paints every cell of them.
  void scroll(int n) {
    escape::appendScrollRegion(out_, 1, lastScrollingRow);
    out_ += cursorTo(lastScrollingRow, 1);
    for (int i = 0; i < n; ++i)
      out_ += escape::index;
    out_ += escape::resetScrollRegion;
    d_.cursorRow = 0;
    d_.cursorColumn = 0;
    jumped_ = true;

    auto& cells = d_.cells;
    std::move(cells.begin() + n, cells.begin() + lastScrollingRow, cells.begin());
    for (int r = lastScrollingRow - n; r < lastScrollingRow; ++r)
      cells[r].fill(Cell{Display::unknownCharacter, 0, 0, false});
  }

  void diffCells(const Screen& screen) {
    const ConsoleState& s = screen.state;
    cursorRow_ = s.cursorVisible ? s.cursorRow : 0;
    cursorColumn_ = s.cursorColumn;
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        const Cell& wanted = screen.at(row, column);
        const bool underCursor = isUnderCursor(row, column);
        if (looksSame(d_.cells[row - 1][column - 1], wanted, underCursor)) continue;
        moveTo(row, column);
        paint(row, column, wanted, underCursor);
      }
    }
  }

 private:
  // Whether the unchanged cells from one column up to another can be written again as they are,
  // in the attributes in force.
  bool canRewrite(int row, int from, int to) const {
    if (!d_.look) return false;
    for (int c = from; c < to; ++c) {
      const Cell& shown = d_.cells[row - 1][c - 1];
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
  std::string& out_;
  bool jumped_ = false;
  // The cell under the visible cursor of the frame being diffed; row 0 when it is hidden.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

// The cells and the cursor's place; the cursor's visibility is settled by the caller.
std::string renderBody(Display& d, const Screen& screen, int scrollsToRepeat, bool& jumped) {
  std::string out;
  FrameWriter w(d, out);
  if (scrollsToRepeat > 0) w.scroll(scrollsToRepeat);
  d.scrolls = screen.scrolls;
  w.diffCells(screen);
  if (screen.state.cursorVisible) w.moveTo(screen.state.cursorRow, screen.state.cursorColumn);
  jumped = w.jumped();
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

std::string renderFrame(Display& display, const Screen& screen) {
  std::string out;
  if (!display.known || screen.scrolls < display.scrolls) {
    // A full repaint: everything on the terminal, inside the grid and outside it, is erased in
    // the terminal's own colours, then every cell is painted.
    out += escape::resetAttributes;
    out += escape::hideCursor;
    out += escape::autowrapOff;
    out += escape::eraseDisplay;
    for (auto& row : display.cells)
      row.fill(Cell{Display::unknownCharacter, 0, 0, false});
    display.known = true;
    display.scrolls = screen.scrolls;
    display.cursorRow = 0;
    display.cursorColumn = 0;
    display.cursorVisible = false;
    display.look.reset();
  }

  // When the screen scrolled, repeating the scroll on the terminal usually saves sending the rows
  // that moved; both ways are worked out and the shorter one is sent.
  const std::uint64_t scrolled = screen.scrolls - display.scrolls;
  bool jumped = false;
  std::string body;
  if (scrolled > 0 && scrolled < static_cast<std::uint64_t>(lastScrollingRow)) {
    Display withScroll = display;
    bool jumpedWithScroll = false;
    std::string scrolledBody =
        renderBody(withScroll, screen, static_cast<int>(scrolled), jumpedWithScroll);
    Display without = display;
    body = renderBody(without, screen, 0, jumped);
    if (scrolledBody.size() < body.size()) {
      body = std::move(scrolledBody);
      jumped = jumpedWithScroll;
      display = withScroll;
    } else {
      display = without;
    }
  } else {
    body = renderBody(display, screen, 0, jumped);
  }

  // A visible cursor is hidden while it is sent around the screen, so that it never shows in
  // passing; typing along a row needs no hiding.
  if (jumped && display.cursorVisible != false) {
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

}  // namespace console::vt
