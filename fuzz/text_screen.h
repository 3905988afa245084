// The screen as plain characters, for the fuzz targets' references: a copy of a screen's text
// and cursor that a reference writes to by the Console's output rules written out on their own
// (a character at the cursor, the line end after column 80, the scroll of rows 1 to 24 below row
// 24), and the comparisons of screens as a user sees them. Built without coverage or the
// sanitizers, like the screen check: it looks at every cell of the screens it is given.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace fuzzing {

// A row's 80 characters.
std::string rowText(const console::Screen& screen, int row);
bool screenIsBlank(const console::Screen& screen);
// The same screen as a user sees it: the same characters on the same backgrounds, the same colour
// wherever a character shows (an erased blank may take the colour in force) and the same cursor.
bool sameScreen(const console::Screen& a, const console::Screen& b);
// The 25 rows and the cursor, for a failure's message.
std::string screenDump(const console::Screen& screen);

class TextScreen {
 public:
  explicit TextScreen(const console::Screen& screen);

  void clear();
  void moveTo(int row, int column);
  void write(std::string_view text);
  void lineEnd();
  // The line editor's Backspace: the cursor one cell back (to the end of the row above from
  // column 1), and a blank written there.
  void eraseBack();
  // A row of a report: its characters, then the line end unless writing column 80 made it.
  void writeRow(const std::string& text);

  // The rows and the cursor that differ from the screen's, or the empty text.
  std::string differences(const console::Screen& screen) const;

 private:
  std::array<std::string, console::rows> rows_;
  int row_;
  int column_;
};

}  // namespace fuzzing
