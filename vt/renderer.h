// The renderer: turns the Console's 25x80 screen into the bytes that bring a terminal from what it
// shows to that screen. Pure: it remembers what the terminal shows (cells, cursor, attributes,
// scroll region) in a Display and sends only what changed, in the fewest bytes it finds: a colour
// change names only the colour that changes, the cursor takes the shortest of the plain moves, the
// scrolls of the grid since the last frame are repeated as one scroll. Every cell of the grid is
// written with its own colours; none is left to an erase of the terminal, which fills in the
// terminal's default colours where it has no background-colour erase.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"

namespace vt {

using console::Cell;
using console::columns;
using console::rows;
using console::Screen;

// The colours and blink that the terminal writes characters in.
struct Look {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool blink = false;

  bool operator==(const Look&) const = default;
};

// A colour of Look that stands for the terminal's own default, as SGR 0 leaves it: none of the PC
// colours.
inline constexpr std::uint8_t defaultColour = 0xFF;
// The look after SGR 0.
inline constexpr Look resetLook{defaultColour, defaultColour, false};

// The look a cell is written in: its colours as the terminal takes them (a foreground of 16
// colours, a background of 8) and its blink.
Look lookOf(const Cell& cell);

// Whether a cell as the terminal shows it looks like the cell the screen wants: the same
// character (one outside 32-126 shows as '?'), background and blink, and the same foreground
// unless both are blanks. A blank shows no foreground, so blanks that differ only in it look the
// same and are not sent again; except under a visible cursor (`underCursor`), which most
// terminals draw in the foreground of its cell, so that a stale one would show the cursor in the
// colour of an earlier text. A cell whose character is Display::unknownCharacter looks like none.
bool looksSame(const Cell& shown, const Cell& wanted, bool underCursor = false);

// How far the terminal's scroll region reaches, as far as the renderer knows: it is set to the
// grid's scrolling rows for the first scroll and stays so while the program runs.
enum class ScrollRegion : std::uint8_t { unknown, wholeDisplay, grid };

// What the terminal shows, as far as the renderer knows it. Unknown parts are sent again.
struct Display {
  // False at start, after a resize and after a resume: the next frame repaints everything.
  bool known = false;
  // A cell whose character is unknownCharacter is sent again whatever the screen holds.
  console::Grid cells{};
  // The screen's scroll count that the cells stand for.
  std::uint64_t scrolls = 0;
  // 0 when not known. After the last column is written the row is still known but the column is
  // not: with autowrap off the cursor stays on column 80, or stands in column 81 of a wider
  // terminal.
  int cursorRow = 0;
  int cursorColumn = 0;
  std::optional<bool> cursorVisible;
  std::optional<Look> look;
  ScrollRegion region = ScrollRegion::unknown;
  // The screen's cells as the last frame brought the terminal to them, and for each row whether
  // the terminal's row still looks like that: a row the screen has not changed since is not
  // looked at cell by cell again.
  console::Grid screenCells{};
  std::array<bool, rows> rowShown{};

  static constexpr char unknownCharacter = '\0';
};

// The bytes that bring the terminal from what the display says it shows to the screen, in one
// string for one write; the display is updated to match. Empty when nothing visible changed. The
// terminal's cursor ends at the Console's cursor, shown or hidden as the screen has it. When the
// display is not known, the frame is a full repaint that also clears what lies outside the grid.
std::string renderFrame(Display& display, const Screen& screen);

// The shortest SGR that takes the terminal from one look (none when not known) to another: only
// the colours and the blink that change, or else the absolute reset form, which is also the only
// way from a bright foreground to a dark one. Empty when they are the same.
std::string lookChange(const std::optional<Look>& from, const Look& to);

// The shortest way from one row to another that keeps the column, or none when no relative move
// is certain to land there: IND, CUD or CUU. IND and CUD stop at the bottom of the scroll region
// (IND scrolls it), so neither may cross it; CUU stops at its top, which is row 1 in every region
// this renderer sets.
std::optional<std::string> rowMove(int fromRow, int toRow, ScrollRegion region);

// The shortest way along a row from one column (0 when not known) to another: BS or CUB back,
// CUF forward, or CR and CUF from column 1.
std::string columnMove(int fromColumn, int toColumn);

// The shortest plain move of the cursor (no cell written) from where it stands (0 for a row or
// column not known) to a cell of the grid, under the given scroll region: CUP, or CR, BS, IND and
// the relative moves CUU, CUD, CUF and CUB wherever they are shorter and certain to land there.
// Empty when the cursor is there already.
std::string cursorMove(int fromRow, int fromColumn, int toRow, int toColumn, ScrollRegion region);

// In place of the grid, on a terminal smaller than 80x25: the line of console/size_message.h, at
// the top of a cleared terminal. The display becomes unknown, so that the grid is repainted in
// full when the terminal is large enough again.
std::string renderTooSmall(Display& display, int terminalColumns, int terminalRows);

// The terminal as the program found it, apart from what the screen shows: attributes reset,
// autowrap back on, the whole display as scroll region, and the cursor shown at the given place.
// The last screen stays as it stands, unless the display knows it to be all blanks (as after Q):
// then it is erased once more, in the terminal's default colours.
std::string renderGiveBack(Display& display, int cursorRow, int cursorColumn);

}  // namespace vt
