// The rule that every shown screen keeps.
#include "fuzz/screen_invariants.h"

#include "fuzz/fuzz_check.h"

namespace fuzzing {

void checkScreen(const console::Screen& screen) {
  // The fast look first, without branches: the fuzzer calls this for every frame.
  bool good = true;
  for (const auto& cells : screen.cells) {
    for (const console::Cell& cell : cells) {
      const unsigned character = static_cast<unsigned char>(cell.character);
      good &= (character - 32u <= 126u - 32u) & (cell.foreground <= 15) & (cell.background <= 7);
    }
  }
  if (!good) {
    for (int row = 1; row <= console::rows; ++row) {
      for (int column = 1; column <= console::columns; ++column) {
        const console::Cell& cell = screen.at(row, column);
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
