// The 25x80 text screen as plain data: cells with their colours, the cursor and the colours in
// force. It knows nothing of terminals; hosts are shown it wherever the program asks for a key.
#pragma once

#include <array>
#include <cstdint>

namespace console {

inline constexpr int rows = 25;
inline constexpr int columns = 80;
// Rows 1 to 24 scroll; row 25 lies outside the scrolling area.
inline constexpr int lastScrollingRow = 24;

struct Cell {
  char character = ' ';
  std::uint8_t foreground = 7;  // 0..15
  std::uint8_t background = 0;  // 0..7
  bool blink = false;

  bool operator==(const Cell&) const = default;
};

struct ConsoleState {
  int foreground = 7;
  int background = 0;
  bool blink = false;
  int cursorRow = 1;     // 1..25
  int cursorColumn = 1;  // 1..80, never 81
  bool cursorVisible = false;
};

struct Screen {
  // cells[row - 1][column - 1]
  std::array<std::array<Cell, columns>, rows> cells{};
  ConsoleState state;
  // Counts every scroll of rows 1 to 24 since the start, so that a host can repeat the scrolls
  // since it was last shown the screen on its own display, as one scroll of that many rows,
  // instead of redrawing the rows that moved.
  std::uint64_t scrolls = 0;

  const Cell& at(int row, int column) const { return cells[row - 1][column - 1]; }
  Cell& at(int row, int column) { return cells[row - 1][column - 1]; }
};

}  // namespace console
