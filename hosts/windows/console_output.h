// The grid writer: the Console's screen put into a Windows console's screen buffer with the classic
// console API, which every Windows console carries out (conhost and Windows Terminal, Windows 7 to
// 11) and Wine too. The 80x25 cells stand at the window's top-left, wherever the window is in the
// buffer; the window and the buffer keep the sizes the user gave them. The writer remembers what it
// wrote, so that a frame writes only the rows that changed, each run of them in one
// WriteConsoleOutputW, and moves or shows the cursor only when that changed.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "console/screen.h"

namespace hosts::windows {

using console::Cell;
using console::columns;
using console::rows;
using console::Screen;

using console::Grid;

// A cell as the console holds it: the character (the Console writes only 32-126), and the PC
// colour numbers, which are the attribute's two nibbles as they stand: foreground | background
// << 4. A console has no blinking text: a blinking cell shows steady.
CHAR_INFO charInfoOf(const Cell& cell);

// A run of consecutive rows, 0-based, first <= last.
struct RowRun {
  int first;
  int last;
  bool operator==(const RowRun&) const = default;
};

// The runs of rows in which the wanted cells differ from the shown ones, top to bottom; one run
// of every row when nothing is known to be shown.
std::vector<RowRun> changedRows(const std::optional<Grid>& shown, const Grid& wanted);

// Where the window stands in the buffer and how large it is.
struct Window {
  SHORT left = 0;
  SHORT top = 0;
  int columns = console::columns;
  int rows = console::rows;
};

class ConsoleOutput {
 public:
  // Writes to the console screen buffer `output`; what lies outside the screen is blanked in the
  // given colours (the console's own, as found). The window is measured at once.
  ConsoleOutput(HANDLE output, WORD blankAttributes, CONSOLE_CURSOR_INFO cursor);

  // Reads the window's place and size again, after a size change, and returns them.
  const Window& measure();

  // Brings the console to the screen: the rows that changed, then the cursor. The first frame,
  // and the first after forget(), writes the whole window, blanks outside the screen.
  void show(const Screen& screen);
  // In place of the screen, on a window smaller than 80x25 (which the host tells): the line of
  // console/size_message.h at the top of a blank window, the cursor hidden. The next show() writes
  // the whole window.
  void showTooSmall();
  // Nothing is known to be shown: the next show() writes the whole window.
  void forget();

  // The buffer position of the screen's cell (1-based row and column).
  COORD at(int row, int column) const;

 private:
  // Writes the cells, a window-sized rectangle or less, at the given place of the window.
  void write(const std::vector<CHAR_INFO>& cells, int width, int height, int row, int column);
  void writeWhole(const std::vector<CHAR_INFO>& cells);
  void placeCursor(int row, int column, bool visible);

  HANDLE output_;
  WORD blankAttributes_;
  CONSOLE_CURSOR_INFO cursor_;
  Window window_;
  std::optional<Grid> shown_;
  std::optional<COORD> cursorAt_;
  std::optional<bool> cursorVisible_;
};

}  // namespace hosts::windows
