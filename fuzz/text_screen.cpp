// The screen as plain characters.
#include "fuzz/text_screen.h"

namespace fuzzing {

// A TextScreen starts from a real screen's characters and cursor, is moved on by its own writes,
// and is then held against a later screen by differences(). Writing goes through write(), which
// leaves wrapping and scrolling to lineEnd(). Rows and columns count from 1, and indexOf() turns
// them into array positions.
std::string rowText(const console::Screen& screen, int row) {
  std::string text(console::columns, ' ');
  const console::Row& cells = console::rowAt(screen.cells, row);
  for (std::size_t i = 0; i < cells.size(); ++i)
    text[i] = cells[i].character;
  return text;
}

bool screenIsBlank(const console::Screen& screen) {
  for (const auto& row : screen.cells) {
    for (const console::Cell& cell : row) {
      if (cell.character != ' ') return false;
    }
  }
  return true;
}

bool sameScreen(const console::Screen& a, const console::Screen& b) {
  for (int row = 1; row <= console::rows; ++row) {
    for (int column = 1; column <= console::columns; ++column) {
      const console::Cell& x = a.at(row, column);
      const console::Cell& y = b.at(row, column);
      if (x.character != y.character || x.background != y.background) return false;
      // Blanks with foregrounds 7 and 14 count as equal, but blanks on backgrounds 0 and 1 have
      // already failed above.
      if (x.character != ' ' && (x.foreground != y.foreground || x.blink != y.blink)) return false;
    }
  }
  return a.state.cursorRow == b.state.cursorRow && a.state.cursorColumn == b.state.cursorColumn;
}

std::string screenDump(const console::Screen& screen) {
  std::string out;
  for (int row = 1; row <= console::rows; ++row)
    out += "|" + rowText(screen, row) + "|\n";
  return out + "cursor at " + std::to_string(screen.state.cursorRow) + "," +
         std::to_string(screen.state.cursorColumn);
}

TextScreen::TextScreen(const console::Screen& screen)
    : row_(screen.state.cursorRow), column_(screen.state.cursorColumn) {
  for (int row = 1; row <= console::rows; ++row)
    rows_[console::indexOf(row)] = rowText(screen, row);
}

void TextScreen::clear() {
  rows_.fill(std::string(console::columns, ' '));
  row_ = column_ = 1;
}

// Row must be 1-25 and column 1-80, as write() indexes with them directly.
void TextScreen::moveTo(int row, int column) {
  row_ = row;
  column_ = column;
}

void TextScreen::write(std::string_view text) {
  for (const char character : text) {
    rows_[console::indexOf(row_)][console::indexOf(column_)] = character;
    // The wrap comes right after column 80 is filled, not before the next character, so column_ is
    // back in 1-80 after each one.
    if (++column_ > console::columns) lineEnd();
  }
}

void TextScreen::lineEnd() {
  column_ = 1;
  if (row_ < console::lastScrollingRow) {
    ++row_;
    return;
  }
  // Going upwards copies each row before it is overwritten. Row 25 stays as it is, and a line end
  // there also scrolls and leaves the cursor on row 24.
  for (int row = 1; row < console::lastScrollingRow; ++row)
    rows_[console::indexOf(row)] = rows_[console::indexOf(row + 1)];
  rows_[console::indexOf(console::lastScrollingRow)] = std::string(console::columns, ' ');
  row_ = console::lastScrollingRow;
}

// At 1,1 the cursor can't go back, so only that cell is blanked. From 25,1 it goes to 24,80, where
// the blank scrolls the text up and the cursor still returns to 24,80.
void TextScreen::eraseBack() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = console::columns;
  }
  // Written as the editor writes it, and the cursor put back: in column 80 the blank's line end
  // (a scroll, on row 24) comes too.
  const int row = row_;
  const int column = column_;
  write(" ");
  moveTo(row, column);
}

void TextScreen::writeRow(const std::string& text) {
  write(text);
  // With exactly 80 characters from column 1, a second line end would leave an empty row.
  if (text.size() < static_cast<std::size_t>(console::columns)) lineEnd();
}

std::string TextScreen::differences(const console::Screen& screen) const {
  std::string out;
  for (int row = 1; row <= console::rows; ++row) {
    const std::string shown = rowText(screen, row);
    // Only characters are compared here, so a wrong colour goes unreported.
    if (shown == rows_[console::indexOf(row)]) continue;
    out += "row " + std::to_string(row) + " expected |" + rows_[console::indexOf(row)] +
           "|\n       shown    |" + shown + "|\n";
  }
  if (screen.state.cursorRow != row_ || screen.state.cursorColumn != column_) {
    out += "cursor expected at " + std::to_string(row_) + "," + std::to_string(column_) +
           ", shown at " + std::to_string(screen.state.cursorRow) + "," +
           std::to_string(screen.state.cursorColumn) + "\n";
  }
  return out;
}

}  // namespace fuzzing
