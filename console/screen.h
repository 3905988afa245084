// The 25x80 text screen as plain data: cells with their colours, the cursor and the colours in
// force. It knows nothing of terminals; hosts are shown it wherever the program asks for a key.
#pragma once

#include <array>
#include <cstddef>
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

// The cells row by row. The program counts rows (1..25) and columns (1..80) from 1, in ints; the
// functions below are the one place where such a position becomes an index of the arrays.
using Row = std::array<Cell, columns>;
using Grid = std::array<Row, rows>;

constexpr std::size_t indexOf(int position) {
  return static_cast<std::size_t>(position - 1);
}

inline Row& rowAt(Grid& grid, int row) {
  return grid[indexOf(row)];
}
inline const Row& rowAt(const Grid& grid, int row) {
  return grid[indexOf(row)];
}
inline Cell& cellAt(Grid& grid, int row, int column) {
  return rowAt(grid, row)[indexOf(column)];
}
inline const Cell& cellAt(const Grid& grid, int row, int column) {
  return rowAt(grid, row)[indexOf(column)];
}

struct ConsoleState {
  int foreground = 7;
  int background = 0;
  bool blink = false;
  int cursorRow = 1;     // 1..25
  int cursorColumn = 1;  // 1..80, never 81
  bool cursorVisible = false;
};

struct Screen {
  // Reached through at(), rowAt() and cellAt(), by rows and columns counted from 1.
  Grid cells{};
  ConsoleState state;
  // Counts every scroll of rows 1 to 24 since the start, so that a host can repeat the scrolls
  // since it was last shown the screen on its own display, as one scroll of that many rows,
  // instead of redrawing the rows that moved.
  std::uint64_t scrolls = 0;

  const Cell& at(int row, int column) const { return cellAt(cells, row, column); }
  Cell& at(int row, int column) { return cellAt(cells, row, column); }
};

}  // namespace console
