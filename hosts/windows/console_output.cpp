// The grid writer: changed rows out, the cursor after them.
#include "hosts/windows/console_output.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "console/program_end.h"
#include "console/size_message.h"

namespace hosts::windows {

using console::Cell;
using console::columns;
using console::EndReason;
using console::ProgramEnd;
using console::rowAt;
using console::rows;
using console::Screen;
using console::tooSmallMessage;
namespace {

// Every console call in this file that fails ends up here, so a lost console unwinds the caller as
// a ProgramEnd and not as a system error.
[[noreturn]] void consoleGone() {
  throw ProgramEnd{EndReason::inputGone};
}

// Old consoles refuse a WriteConsoleOutputW of 64 KiB or more; a whole window is written in
// bands below that.
constexpr int cellsPerWrite = 8000;

CHAR_INFO blank(WORD attributes) {
  CHAR_INFO c{};
  c.Char.UnicodeChar = L' ';
  c.Attributes = attributes;
  return c;
}

// A whole window of blanks, row by row.
std::vector<CHAR_INFO> blankWindow(const Window& window, WORD attributes) {
  const auto count =
      static_cast<std::size_t>(window.columns) * static_cast<std::size_t>(window.rows);
  return std::vector<CHAR_INFO>(count, blank(attributes));
}

}  // namespace

// The character goes through unsigned char first: where char is signed, code 0xE9 would otherwise
// widen to 0xFFE9. Foreground 15 on background 1 gives the attribute 0x1F. The cell's blink has no
// part in it.
CHAR_INFO charInfoOf(const Cell& cell) {
  CHAR_INFO c{};
  c.Char.UnicodeChar = static_cast<WCHAR>(static_cast<unsigned char>(cell.character));
  c.Attributes = static_cast<WORD>((cell.foreground & 0x0F) | (cell.background & 0x07) << 4);
  return c;
}

// Runs count rows from 0 with both ends included, while rowAt counts from 1. If rows 3, 4 and 7
// differ, the result is {3, 4} and {7, 7}; equal grids give no runs, so nothing is written. With
// no grid shown yet, the one run covers every row.
std::vector<RowRun> changedRows(const std::optional<Grid>& shown, const Grid& wanted) {
  if (!shown) return {RowRun{0, rows - 1}};
  std::vector<RowRun> runs;
  for (int row = 0; row < rows; ++row) {
    if (rowAt(*shown, row + 1) == rowAt(wanted, row + 1)) continue;
    if (!runs.empty() && runs.back().last == row - 1) {
      runs.back().last = row;
    } else {
      runs.push_back(RowRun{row, row});
    }
  }
  return runs;
}

ConsoleOutput::ConsoleOutput(HANDLE output, WORD blankAttributes, CONSOLE_CURSOR_INFO cursor)
    : output_(output), blankAttributes_(blankAttributes), cursor_(cursor) {
  measure();
}

// Only the window's place and size are refreshed here. After a change, forget() must come before
// the next show(), which would otherwise write just the changed rows at the new place.
const Window& ConsoleOutput::measure() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output_, &info)) consoleGone();
  window_.left = info.srWindow.Left;
  window_.top = info.srWindow.Top;
  // The window's edges are inclusive: Left 0 and Right 79 make 80 columns.
  window_.columns = info.srWindow.Right - info.srWindow.Left + 1;
  window_.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return window_;
}

void ConsoleOutput::show(const Screen& screen) {
  if (!shown_) {
    // The window as last measured must be at least as large as the grid, since the rows are copied
    // into it unchecked.
    std::vector<CHAR_INFO> cells = blankWindow(window_, blankAttributes_);
    for (int row = 1; row <= rows; ++row) {
      std::ranges::transform(rowAt(screen.cells, row),
                             cells.begin() + static_cast<std::ptrdiff_t>(row - 1) * window_.columns,
                             charInfoOf);
    }
    writeWhole(cells);
  } else {
    for (const RowRun& run : changedRows(shown_, screen.cells)) {
      std::vector<CHAR_INFO> cells;
      cells.reserve(static_cast<std::size_t>(run.last - run.first + 1) * columns);
      for (int row = run.first; row <= run.last; ++row) {
        for (const Cell& cell : rowAt(screen.cells, row + 1))
          cells.push_back(charInfoOf(cell));
      }
      write(cells, columns, run.last - run.first + 1, run.first, 0);
    }
  }
  // Recorded only once the writes have succeeded, as a failed one throws before this.
  shown_ = screen.cells;
  placeCursor(screen.state.cursorRow, screen.state.cursorColumn, screen.state.cursorVisible);
}

void ConsoleOutput::showTooSmall() {
  std::vector<CHAR_INFO> cells = blankWindow(window_, blankAttributes_);
  const std::string message = tooSmallMessage(window_.columns, window_.rows);
  for (std::size_t i = 0; i < message.size(); ++i)
    cells[i].Char.UnicodeChar = static_cast<WCHAR>(message[i]);
  // Hidden first, so the cursor does not show over the message; the position is not used for a
  // hidden cursor.
  placeCursor(1, 1, false);
  writeWhole(cells);
  // The window now holds the message and not a grid, so the next show() must redraw it whole.
  forget();
}

void ConsoleOutput::forget() {
  shown_.reset();
  cursorAt_.reset();
  cursorVisible_.reset();
}

// Row and column count from 1 within the window; the result is a place in the screen buffer. With
// the window's top at 300, row 25 is Y 324.
COORD ConsoleOutput::at(int row, int column) const {
  return COORD{static_cast<SHORT>(window_.left + column - 1),
               static_cast<SHORT>(window_.top + row - 1)};
}

// Here row and column count from 0, and `cells` must hold width times height entries.
void ConsoleOutput::write(const std::vector<CHAR_INFO>& cells,
                          int width,
                          int height,
                          int row,
                          int column) {
  const COORD origin = at(row + 1, column + 1);
  SMALL_RECT area{origin.X, origin.Y, static_cast<SHORT>(origin.X + width - 1),
                  static_cast<SHORT>(origin.Y + height - 1)};
  if (!WriteConsoleOutputW(output_, cells.data(),
                           COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)},
                           COORD{0, 0}, &area)) {
    consoleGone();
  }
}

void ConsoleOutput::writeWhole(const std::vector<CHAR_INFO>& cells) {
  const int width = window_.columns;
  // A width of 120 gives bands of 66 rows, so 150 rows go out as 66, 66 and 18. The minimum of 1
  // keeps the loop advancing when a row is wider than cellsPerWrite.
  const int band = std::max(1, cellsPerWrite / width);
  for (int row = 0; row < window_.rows; row += band) {
    const int height = std::min(band, window_.rows - row);
    const auto first = cells.begin() + static_cast<std::ptrdiff_t>(row) * width;
    write(std::vector<CHAR_INFO>(first, first + static_cast<std::ptrdiff_t>(height) * width), width,
          height, row, 0);
  }
}

void ConsoleOutput::placeCursor(int row, int column, bool visible) {
  // Moved before it shows and hidden before anything else, so that it never shows elsewhere.
  if (!visible && cursorVisible_ != false) {
    CONSOLE_CURSOR_INFO hidden = cursor_;
    hidden.bVisible = FALSE;
    if (!SetConsoleCursorInfo(output_, &hidden)) consoleGone();
    cursorVisible_ = false;
  }
  if (!visible) return;
  const COORD place = at(row, column);
  if (!cursorAt_ || cursorAt_->X != place.X || cursorAt_->Y != place.Y) {
    if (!SetConsoleCursorPosition(output_, place)) consoleGone();
    cursorAt_ = place;
  }
  if (cursorVisible_ != true) {
    CONSOLE_CURSOR_INFO shownCursor = cursor_;
    shownCursor.bVisible = TRUE;
    if (!SetConsoleCursorInfo(output_, &shownCursor)) consoleGone();
    cursorVisible_ = true;
  }
}

}  // namespace hosts::windows
