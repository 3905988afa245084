// The fuzz targets' screen rule: the fast look over the whole grid must catch a single bad cell
// anywhere, name it, and let every legal screen pass.
#include "fuzz/screen_invariants.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::Cell;
using console::Screen;

struct BadCell {
  const char* name;
  int row;
  int column;
  Cell cell;
  const char* message;  // what the check reports, a regular expression
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure shows the case name
// instead of a dump of the struct's bytes.
void PrintTo(const BadCell& k, std::ostream* os) {
  *os << k.name;
}

class ScreenRuleBreak : public testing::TestWithParam<BadCell> {};

TEST_P(ScreenRuleBreak, IsReportedWithTheCell) {
  const BadCell& k = GetParam();
  Screen screen;
  // One cell of a default screen is spoiled, so the position in the expected message can only come
  // from finding that cell.
  screen.at(k.row, k.column) = k.cell;
  EXPECT_DEATH(fuzzing::checkScreen(screen), k.message);
}

// The characters 31 and 127 lie just outside the legal range 32 to 126, and sit in the first and
// last cells of the grid. 200 must be reported as a positive number even where char is signed.
// Foreground 16 and background 8 are one past the highest legal values, 15 and 7.
INSTANTIATE_TEST_SUITE_P(
    Cells,
    ScreenRuleBreak,
    testing::Values(
        BadCell{"control_character_first_cell",
                1,
                1,
                {31, 7, 0, false},
                "cell 1,1 holds character 31"},
        BadCell{"delete_last_cell", 25, 80, {127, 7, 0, false}, "cell 25,80 holds character 127"},
        BadCell{"high_byte",
                13,
                37,
                {static_cast<char>(200), 7, 0, false},
                "cell 13,37 holds character 200"},
        BadCell{"nul", 24, 1, {0, 7, 0, false}, "cell 24,1 holds character 0"},
        BadCell{"foreground_16", 2, 79, {'A', 16, 0, false}, "cell 2,79 has colours 16/0"},
        BadCell{"background_8", 25, 1, {'A', 15, 8, false}, "cell 25,1 has colours 15/8"},
        BadCell{"background_255", 1, 80, {'A', 0, 255, false}, "cell 1,80 has colours 0/255"}),
    [](const testing::TestParamInfo<BadCell>& test) { return std::string(test.param.name); });

TEST(ScreenRule, LegalExtremesPass) {
  Screen screen;
  for (int row = 1; row <= console::rows; ++row) {
    for (int column = 1; column <= console::columns; ++column) {
      // A checkerboard of the highest and lowest legal cells: 1,1 sums to 2 and gets the blinking
      // '~', while 1,2 sums to 3 and gets the blank.
      const bool high = (row + column) % 2 == 0;
      screen.at(row, column) = high ? Cell{'~', 15, 7, true} : Cell{' ', 0, 0, false};
    }
  }
  screen.state.cursorRow = console::rows;
  screen.state.cursorColumn = console::columns;
  // No expectation is needed: a broken rule ends the process, so returning is the pass.
  fuzzing::checkScreen(screen);
}

TEST(ScreenRule, CursorOutsideTheGridIsReported) {
  Screen screen;
  screen.state.cursorColumn = console::columns + 1;
  EXPECT_DEATH(fuzzing::checkScreen(screen), "cursor at 1,81");
  // The column goes back to a legal value so that only the row is wrong in the second check. The
  // death above happened in a child process, so this one carries on.
  screen.state.cursorColumn = 1;
  screen.state.cursorRow = 0;
  EXPECT_DEATH(fuzzing::checkScreen(screen), "cursor at 0,1");
}

}  // namespace
