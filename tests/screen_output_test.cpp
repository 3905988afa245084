// The writing, line end, scrolling and fitting rules, seen as rows and the cursor.
#include <gtest/gtest.h>

#include "tests/screen_dump.h"

namespace {

using namespace console;
using testing_support::cellColours;
using testing_support::Cursor;
using testing_support::cursorOf;
using testing_support::rowColours;
using testing_support::rowText;
using testing_support::runScripted;

// Only the screen is kept, so a body that ends in an error shows it here just through what was
// drawn.
Screen draw(const std::function<void(Console&)>& body) {
  return runScripted(Script{}, body).screen;
}

// Marks every row with its number so that scrolling shows where each row went.
void numberRows(Console& c) {
  for (int row = 1; row <= rows; ++row) {
    moveCursor(c, row, 1);
    // The labels are at most five characters long, so no write reaches column 80 and numbering row
    // 25 scrolls nothing.
    writeText(c, "row" + std::to_string(row));
  }
}

struct FittingCase {
  const char* name;
  int startRow;
  int startColumn;
  std::size_t length;
  int firstRow;  // the row of the first character
  int firstColumn;
  Cursor cursor;
};

void PrintTo(const FittingCase& k, std::ostream* os) {
  *os << k.name;
}

class Fitting : public ::testing::TestWithParam<FittingCase> {};

TEST_P(Fitting, TextStartsWhereTheRuleSays) {
  const FittingCase& k = GetParam();
  std::string text;
  for (std::size_t i = 0; i < k.length; ++i)
    text.push_back(static_cast<char>('a' + i % 26));
  const Screen s = draw([&](Console& c) {
    moveCursor(c, k.startRow, k.startColumn);
    printText(c, text);
  });
  // An empty text has no first character to look for; its case checks the cursor alone.
  if (k.length > 0) {
    EXPECT_EQ(s.at(k.firstRow, k.firstColumn).character, 'a');
  }
  EXPECT_EQ(cursorOf(s), k.cursor);
  // The row the text left behind when it moved on stays as it was.
  if (k.firstRow != k.startRow) {
    EXPECT_EQ(rowText(s, k.startRow), "");
  }
}

// A text longer than the cells left in its row starts on the next row, and filling column 80 ends
// the line at once. So 81 characters from 5,1 leave row 5 empty, fill row 6 and put the last one
// at 7,1, with the cursor at 7,2. At column 80 one character still fits and the cursor goes to
// 4,1, but two start at 4,1 and leave it at 4,3.
INSTANTIATE_TEST_SUITE_P(
    Rule,
    Fitting,
    ::testing::Values(FittingCase{"fills_row", 5, 1, 80, 5, 1, {6, 1, false}},
                      FittingCase{"eighty_one_leaves_row_empty", 5, 1, 81, 6, 1, {7, 2, false}},
                      FittingCase{"hundred_seventy", 10, 1, 170, 11, 1, {13, 11, false}},
                      FittingCase{"two_at_column_80", 3, 80, 2, 4, 1, {4, 3, false}},
                      FittingCase{"one_at_column_80", 3, 80, 1, 3, 80, {4, 1, false}},
                      FittingCase{"empty_never_ends_line", 3, 80, 0, 3, 80, {3, 80, false}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ScreenOutput, EightyCharactersThenEndLineLeavesAnEmptyRow) {
  const Screen s = draw([](Console& c) {
    moveCursor(c, 5, 1);
    printText(c, std::string(80, 'x'));
    // The 80th character has already moved the cursor to 6,1, so this line end is a second one: it
    // leaves row 6 empty and goes to 7,1.
    endLine(c);
  });
  EXPECT_EQ(rowText(s, 5), std::string(80, 'x'));
  EXPECT_EQ(rowText(s, 6), "");
  EXPECT_EQ(cursorOf(s), (Cursor{7, 1, false}));
}

TEST(ScreenOutput, HundredSeventyCharactersEndWithTenOnTheThirdRow) {
  const Screen s = draw([](Console& c) {
    moveCursor(c, 10, 1);
    printText(c, std::string(170, 'n'));
  });
  // 170 characters don't fit in the 80 cells of row 10, so the text starts on row 11 and splits as
  // 80, 80 and 10.
  EXPECT_EQ(rowText(s, 10), "");
  EXPECT_EQ(rowText(s, 11), std::string(80, 'n'));
  EXPECT_EQ(rowText(s, 12), std::string(80, 'n'));
  EXPECT_EQ(rowText(s, 13), std::string(10, 'n'));
}

TEST(ScreenOutput, LineEndOnRow24ScrollsRowsOneTo24Only) {
  const Screen s = draw([](Console& c) {
    numberRows(c);
    moveCursor(c, 24, 5);
    endLine(c);
  });
  // Each of rows 2 to 24 moves up one, the old row 1 is lost and row 24 comes in blank. Row 25
  // lies outside the scrolled area and keeps its label.
  EXPECT_EQ(rowText(s, 1), "row2");
  EXPECT_EQ(rowText(s, 23), "row24");
  EXPECT_EQ(rowText(s, 24), "");
  EXPECT_EQ(rowText(s, 25), "row25");
  EXPECT_EQ(cursorOf(s), (Cursor{24, 1, false}));
  EXPECT_EQ(s.scrolls, 1u);
}

TEST(ScreenOutput, LineEndOnRow25ScrollsAndBringsTheCursorTo24) {
  const Screen s = draw([](Console& c) {
    numberRows(c);
    // Row 25 is below the scrolled area, yet a line end there scrolls rows 1 to 24 just the same
    // and leaves the cursor on row 24, not 25.
    moveCursor(c, 25, 1);
    endLine(c);
  });
  EXPECT_EQ(rowText(s, 23), "row24");
  EXPECT_EQ(rowText(s, 24), "");
  EXPECT_EQ(rowText(s, 25), "row25");
  EXPECT_EQ(cursorOf(s), (Cursor{24, 1, false}));
}

TEST(ScreenOutput, WritingColumn80OfRow24ScrollsAtOnce) {
  const Screen s = draw([](Console& c) {
    numberRows(c);
    moveCursor(c, 24, 80);
    writeText(c, "z");
  });
  // The z was written on row 24 and went up with it before anything else was printed. The label
  // takes 5 columns and 74 blanks follow, which puts the z in column 80.
  EXPECT_EQ(rowText(s, 23), "row24" + std::string(74, ' ') + "z");
  EXPECT_EQ(rowText(s, 24), "");
  EXPECT_EQ(cursorOf(s), (Cursor{24, 1, false}));
}

TEST(ScreenOutput, ClearScreenUsesTheColoursInForce) {
  const Screen s = draw([](Console& c) {
    printText(c, "old");
    setColor(c, 14, 1);
    clearScreen(c);
    printText(c, "new");
  });
  // Rows that were never written must change colour too, so all of them are checked, not just the
  // one holding the text.
  for (int row = 1; row <= rows; ++row) {
    EXPECT_EQ(rowColours(s, row), "14/1*80") << "row " << row;
  }
  EXPECT_EQ(rowText(s, 1), "new");
  EXPECT_EQ(cursorOf(s), (Cursor{1, 4, false}));
}

TEST(ScreenOutput, ScrolledInRowTakesTheColoursInForce) {
  const Screen s = draw([](Console& c) {
    setColor(c, 0, 15);
    moveCursor(c, 24, 1);
    printText(c, "grey");
    endLine(c);
  });
  // Background 15 shows as 7. The four letters carry the new colours up to row 23, while the 76
  // cells beside them keep the starting 7/0; only the row scrolled in is filled with 0/7.
  EXPECT_EQ(rowColours(s, 23), "0/7*4 7/0*76");
  EXPECT_EQ(rowColours(s, 24), "0/7*80");
}

TEST(ScreenOutput, SetColorMapsItsArguments) {
  const Screen s = draw([](Console& c) {
    setColor(c, 30, 8);  // 30 is 14 blinking; background 8 shows as 0
    printText(c, "a");
    setColor(c, 0, 15);
    printText(c, "b");
    setColor(c, 31, 15);
    printText(c, "c");
  });
  // A foreground of 16 or more blinks in the colour 16 lower, so 31 gives 15b. Backgrounds 8 to 15
  // lose 8, so 15 gives 7.
  EXPECT_EQ(cellColours(s, 1, 1, 3), "14/0b*1 0/7*1 15/7b*1");
}

// Where blinking starts and ends, and the backgrounds that are shown as they are given; a cell
// written at column 1 of a blank screen in each pair.
TEST(ScreenOutput, SetColorAtItsBoundaries) {
  struct Case {
    int foreground;
    int background;
    std::string row;
  };
  const Case cases[] = {
      {15, 0, "15/0*1 7/0*79"},   // the last colour that does not blink
      {16, 0, "0/0b*1 7/0*79"},   // the first that blinks: colour 0
      {31, 7, "15/7b*1 7/0*79"},  // the last that blinks, on the last background as given
      {7, 7, "7/7*1 7/0*79"},
  };
  for (const Case& k : cases) {
    const Screen s = draw([&](Console& c) {
      setColor(c, k.foreground, k.background);
      printText(c, "x");
    });
    // The other 79 cells stay 7/0 because setColor affects later writes, not cells already on the
    // screen.
    EXPECT_EQ(rowColours(s, 1), k.row) << k.foreground << " on " << k.background;
  }
}

TEST(ScreenOutput, ValuesOutOfRangeEndWithError5) {
  struct Case {
    const char* name;
    std::function<void(Console&)> call;
    int position;
  };
  const Case cases[] = {
      {"foreground 32", [](Console& c) { setColor(c, 32, 0); }, position::setColor},
      {"background 16", [](Console& c) { setColor(c, 0, 16); }, position::setColor},
      {"negative", [](Console& c) { setColor(c, -1, 0); }, position::setColor},
      {"background -1", [](Console& c) { setColor(c, 0, -1); }, position::setColor},
      {"row 26", [](Console& c) { moveCursor(c, 26, 1); }, position::moveCursor},
      {"column 81", [](Console& c) { moveCursor(c, 1, 81); }, position::moveCursor},
      {"row 0", [](Console& c) { moveCursor(c, 0, 1); }, position::moveCursor},
  };
  for (const Case& k : cases) {
    const auto run = runScripted(Script{}, [&](Console& c) {
      // Starting from a known row fixes where the error text lands: a line end comes before it, so
      // from 3,1 it appears on row 4, even though row 3 is empty.
      moveCursor(c, 3, 1);
      k.call(c);
    });
    EXPECT_EQ(run.end, EndReason::fatalError) << k.name;
    EXPECT_EQ(rowText(run.screen, 4), "Error 5  at pgm-ctr: " + std::to_string(k.position))
        << k.name;
    EXPECT_EQ(rowColours(run.screen, 4), "7/0*80") << k.name;
  }
  // The counterpart to the row 26 case: row 25 is still accepted, although scrolling leaves it
  // alone.
  EXPECT_EQ(draw([](Console& c) { moveCursor(c, 25, 1); }).state.cursorRow, 25);
}

// A printed number has a blank on each side, and both count when deciding whether it fits.
// 11.70000076293945 has 17 characters, so it needs 19 cells: from column 62 it ends exactly at
// column 80, but from column 63 only 18 are left and it moves to row 5, leaving the cursor at
// column 20.
TEST(ScreenOutput, PrintNumberFitsTheWholeText) {
  const Screen s = draw([](Console& c) {
    moveCursor(c, 1, 1);
    printText(c, "ANION GAP= ");
    printNumber(c, 12);
    moveCursor(c, 2, 62);
    printNumber(c, numeric::Extended(11.700000762939453125f));
    moveCursor(c, 4, 63);
    printNumber(c, numeric::Extended(11.700000762939453125f));
  });
  EXPECT_EQ(rowText(s, 1), "ANION GAP=  12");
  EXPECT_EQ(s.at(1, 15).character, ' ');
  // substr counts from 0, so 61 is screen column 62, where the number's leading blank stands.
  EXPECT_EQ(rowText(s, 2).substr(61), " 11.70000076293945");
  EXPECT_EQ(rowText(s, 3), "");
  EXPECT_EQ(rowText(s, 4), "");
  EXPECT_EQ(rowText(s, 5), " 11.70000076293945");
  EXPECT_EQ(cursorOf(s), (Cursor{5, 20, false}));
}

TEST(ScreenOutput, PrintNumberOfInfinityEndsWithError6AndPrintsNothing) {
  const auto run = runScripted(Script{}, [](Console& c) {
    printText(c, "X=");
    printNumber(c, numeric::Extended::infinity());
  });
  EXPECT_EQ(run.end, EndReason::fatalError);
  // The error is raised before any part of the number is written, so row 1 keeps only the earlier
  // text and the message follows on row 2.
  EXPECT_EQ(rowText(run.screen, 1), "X=");
  EXPECT_EQ(rowText(run.screen, 2),
            "Error 6  at pgm-ctr: " + std::to_string(position::printNumber));
}

}  // namespace
