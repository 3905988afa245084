// The rule that every shown screen keeps.
#include "fuzz/screen_invariants.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "fuzz/fuzz_check.h"

namespace fuzzing {
namespace {

using console::Cell;

// The grid is looked at as bytes, 64 at a time (16 cells): the highest and the lowest byte seen at
// each of the 64 places tell whether any cell breaks the rule, and the compiler takes them with
// a few independent vector instructions per 64 bytes.
constexpr std::size_t lanes = 64;
static_assert(sizeof(console::Screen::cells) == sizeof(Cell) * console::rows * console::columns &&
              sizeof(console::Screen::cells) % lanes == 0 && lanes % sizeof(Cell) == 0);

// On x86-64 Linux a second copy of the loop, for processors with AVX2, takes 32 bytes at a time
// (120 ns for the grid against 200 ns); the loader picks the copy the processor can run.
#if defined(__x86_64__) && defined(__linux__)
#define ZANDIRO_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define ZANDIRO_WIDEST_VECTORS
#endif

// Whether every cell keeps the rule, without a branch per cell.
ZANDIRO_WIDEST_VECTORS bool allCellsGood(const console::Screen& screen) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(screen.cells.data());
  std::array<unsigned char, lanes> highest{};
  std::array<unsigned char, lanes> lowest;
  lowest.fill(255);
  for (std::size_t i = 0; i < sizeof screen.cells; i += lanes) {
    for (std::size_t j = 0; j < lanes; ++j) {
      highest[j] = std::max(highest[j], bytes[i + j]);
      lowest[j] = std::min(lowest[j], bytes[i + j]);
    }
  }
  bool good = true;
  for (std::size_t cell = 0; cell < lanes; cell += sizeof(Cell)) {
    good &= lowest[cell + offsetof(Cell, character)] >= 32 &&
            highest[cell + offsetof(Cell, character)] <= 126 &&
            highest[cell + offsetof(Cell, foreground)] <= 15 &&
            highest[cell + offsetof(Cell, background)] <= 7;
  }
  return good;
}

}  // namespace

void checkScreen(const console::Screen& screen) {
  // The fast look first: the fuzzer calls this for every frame. Only a screen that breaks the
  // rule is gone through cell by cell, to name the first cell that breaks it.
  if (!allCellsGood(screen)) {
    for (int row = 1; row <= console::rows; ++row) {
      for (int column = 1; column <= console::columns; ++column) {
        const Cell& cell = screen.at(row, column);
        const int character = static_cast<unsigned char>(cell.character);
        FUZZ_CHECK(character >= 32 && character <= 126, "cell %d,%d holds character %d", row,
                   column, character);
        FUZZ_CHECK(cell.foreground <= 15 && cell.background <= 7, "cell %d,%d has colours %d/%d",
                   row, column, cell.foreground, cell.background);
      }
    }
  }
  const console::ConsoleState& s = screen.state;
  FUZZ_CHECK(s.cursorRow >= 1 && s.cursorRow <= console::rows && s.cursorColumn >= 1 &&
                 s.cursorColumn <= console::columns,
             "cursor at %d,%d", s.cursorRow, s.cursorColumn);
}

}  // namespace fuzzing
