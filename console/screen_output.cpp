// The writing, line end, scrolling and fitting rules of the 25x80 screen.
#include "console/screen_output.h"

#include <array>

#include "console/fatal_error.h"
#include "console/number_format.h"

namespace console {
namespace {

Cell blankCell(const ConsoleState& state) {
  return Cell{' ', static_cast<std::uint8_t>(state.foreground),
              static_cast<std::uint8_t>(state.background), false};
}

// Rows 2 to 24 move up to rows 1 to 23, a whole row at a time; row 24 becomes blank in the
// colours in force. Row 25 never moves.
void scrollUp(Screen& screen) {
  for (int row = 1; row < lastScrollingRow; ++row)
    rowAt(screen.cells, row) = rowAt(screen.cells, row + 1);
  rowAt(screen.cells, lastScrollingRow).fill(blankCell(screen.state));
  ++screen.scrolls;
}

// The fitting rule: a text that does not fit the rest of the row starts on the next row. There is
// no exception for column 1, so a text longer than a row always begins with a line end.
void fitText(Screen& screen, std::size_t length) {
  if (static_cast<std::size_t>(screen.state.cursorColumn - 1) + length > columns) {
    detail::lineEnd(screen);
  }
}

}  // namespace

namespace detail {

void writeCharacter(Screen& screen, char character) {
  ConsoleState& s = screen.state;
  screen.at(s.cursorRow, s.cursorColumn) = Cell{character, static_cast<std::uint8_t>(s.foreground),
                                                static_cast<std::uint8_t>(s.background), s.blink};
  // The cursor never waits beyond column 80: writing there ends the line at once.
  if (++s.cursorColumn > columns) lineEnd(screen);
}

void lineEnd(Screen& screen) {
  ConsoleState& s = screen.state;
  s.cursorColumn = 1;
  if (s.cursorRow < lastScrollingRow) {
    ++s.cursorRow;
  } else {
    // On row 24 the area scrolls and the cursor stays; on row 25 it scrolls all the same and the
    // cursor comes up to row 24.
    scrollUp(screen);
    s.cursorRow = lastScrollingRow;
  }
}

}  // namespace detail

void showScreen(Console& console) {
  if (!console.changed) return;
  console.changed = false;
  console.host.present(console.screen);
}

void clearScreen(Console& console) {
  // One blank row, copied into all 25.
  std::array<Cell, columns> blankRow;
  blankRow.fill(blankCell(console.screen.state));
  console.screen.cells.fill(blankRow);
  console.screen.state.cursorRow = 1;
  console.screen.state.cursorColumn = 1;
  console.changed = true;
}

void setColor(Console& console, int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    reportFatalError(console, errorCode::outOfRange, position::setColor);
  }
  ConsoleState& s = console.screen.state;
  s.foreground = foreground % 16;
  s.blink = foreground >= 16;
  s.background = background % 8;
}

void moveCursor(Console& console, int row, int column) {
  if (row < 1 || row > rows || column < 1 || column > columns) {
    reportFatalError(console, errorCode::outOfRange, position::moveCursor);
  }
  console.screen.state.cursorRow = row;
  console.screen.state.cursorColumn = column;
  console.changed = true;
}

void printText(Console& console, std::string_view text) {
  honourBreakRequest(console);
  fitText(console.screen, text.size());
  writeText(console, text);
}

void endLine(Console& console) {
  detail::lineEnd(console.screen);
  console.changed = true;
}

void printNumber(Console& console, numeric::Extended value) {
  honourBreakRequest(console);
  if (!value.isFinite()) {
    reportFatalError(console, errorCode::overflow, position::printNumber);
  }
  const std::string text = formatNumber(value);
  fitText(console.screen, text.size());
  writeText(console, text);
}

void writeText(Console& console, std::string_view text) {
  for (char c : text)
    detail::writeCharacter(console.screen, c);
  console.changed = true;
}

}  // namespace console
