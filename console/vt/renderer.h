// The renderer: turns the Console's 25x80 screen into the bytes that bring a terminal from what it
// shows to that screen. Pure: it remembers what the terminal shows (cells, cursor, attributes) in a
// Display and sends only what changed, so that a key typed costs a byte or two and a scroll of the
// grid the rows it brings in, not a redraw. Every cell of the grid is written with its own colours;
// none is left to an erase of the terminal, which fills in the terminal's default colours where it
// has no background-colour erase.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"

namespace console::vt {

// The colours and blink that the terminal writes characters in.
struct Look {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool blink = false;

  bool operator==(const Look&) const = default;
};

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

// What the terminal shows, as far as the renderer knows it. Unknown parts are sent again.
struct Display {
  // False at start, after a resize and after a resume: the next frame repaints everything.
  bool known = false;
  // A cell whose character is unknownCharacter is sent again whatever the screen holds.
  std::array<std::array<Cell, columns>, rows> cells{};
  // The screen's scroll count that the cells stand for.
  std::uint64_t scrolls = 0;
  // 0 when the cursor's place is not known.
  int cursorRow = 0;
  int cursorColumn = 0;
  std::optional<bool> cursorVisible;
  std::optional<Look> look;

  static constexpr char unknownCharacter = '\0';
};

// The bytes that bring the terminal from what the display says it shows to the screen, in one
// string for one write; the display is updated to match. Empty when nothing visible changed. When
// the display is not known, the frame is a full repaint that also clears what lies outside the
// grid.
std::string renderFrame(Display& display, const Screen& screen);

// In place of the grid, on a terminal smaller than 80x25: the line of console/size_message.h, at
// the top of a cleared terminal. The display becomes unknown, so that the grid is repainted in
// full when the terminal is large enough again.
std::string renderTooSmall(Display& display, int terminalColumns, int terminalRows);

// The terminal as the program found it, apart from what the screen shows: attributes reset,
// autowrap back on, the whole display as scroll region, and the cursor shown at the given place.
// The last screen stays as it stands, unless the display knows it to be all blanks (as after Q):
// then it is erased once more, in the terminal's default colours.
std::string renderGiveBack(Display& display, int cursorRow, int cursorColumn);

}  // namespace console::vt
