// The Windows console's grid writer, its pure parts: a cell as the console holds it (the PC colour
// numbers are the attribute's nibbles) and the runs of rows a frame writes. Built for Windows only
// and run under Wine.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "hosts/windows/console_output.h"

namespace {

using console::Cell;
using hosts::windows::changedRows;
using hosts::windows::charInfoOf;
using hosts::windows::Grid;
using hosts::windows::RowRun;

TEST(WindowsOutput, ACellKeepsItsCharacterAndItsColoursAsTheAttribute) {
  struct Case {
    Cell cell;
    WCHAR character;
    WORD attributes;
  };
  const Case cases[] = {
      {Cell{'A', 7, 0, false}, L'A', 0x07},
      {Cell{'Z', 14, 0, false}, L'Z', 0x0E},  // yellow
      {Cell{' ', 0, 7, false}, L' ', 0x70},   // black on light grey
      {Cell{'~', 15, 4, false}, L'~', 0x4F},
      {Cell{'x', 12, 1, true}, L'x', 0x1C},  // blinking shows steady, not as a bright background
  };
  for (const Case& c : cases) {
    const CHAR_INFO info = charInfoOf(c.cell);
    EXPECT_EQ(info.Char.UnicodeChar, c.character) << c.cell.character;
    EXPECT_EQ(info.Attributes, c.attributes) << c.cell.character;
  }
}

Grid blankGrid() {
  Grid g{};
  return g;
}

TEST(WindowsOutput, AFrameWritesTheRunsOfChangedRows) {
  const Grid shown = blankGrid();
  struct Case {
    const char* what;
    std::vector<int> changed;  // 0-based rows given a different cell
    std::vector<RowRun> runs;
  };
  const Case cases[] = {
      {"nothing changed", {}, {}},
      {"one row", {4}, {{4, 4}}},
      {"adjacent rows in one run", {4, 5, 6}, {{4, 6}}},
      {"rows apart in runs of their own", {0, 2, 3, 24}, {{0, 0}, {2, 3}, {24, 24}}},
  };
  for (const Case& c : cases) {
    Grid wanted = shown;
    for (const int row : c.changed)
      console::cellAt(wanted, row + 1, console::columns).character = '#';
    EXPECT_EQ(changedRows(shown, wanted), c.runs) << c.what;
  }
  // A colour alone is a change, and so is a blink, which a console cannot show but the next
  // frame may take away again.
  Grid coloured = shown;
  coloured[10][0].background = 1;
  EXPECT_EQ(changedRows(shown, coloured), (std::vector<RowRun>{{10, 10}}));
}

TEST(WindowsOutput, EveryRowWhenNothingIsKnownToBeShown) {
  EXPECT_EQ(changedRows(std::nullopt, blankGrid()), (std::vector<RowRun>{{0, 24}}));
}

}  // namespace
