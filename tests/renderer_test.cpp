// The renderer's bytes: exact sequences for small changes, the scroll region for a scroll, a full
// repaint at start; and, through a small terminal emulator fed every frame of whole scripted runs,
// that what a terminal shows is always the Console's screen.
#include "vt/renderer.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/scripted_host.h"
#include "flow/screens.h"
#include "tests/screen_dump.h"

namespace vt {
namespace {

using namespace console;

// Enough of a VT terminal for what the renderer sends: printable text, BS, CR, LF, IND, CUP,
// CUU, CUD, CUF, CUB, SGR, ED 2, DECSTBM, DECTCEM and DECAWM. Colours are PC numbers, -1 the
// default. CUU and CUD stop at the margins of the scroll region as xterm's do: at its top or
// bottom when they start inside it, at the edge of the display otherwise. With `boldBright`, SGR
// 90-97 set the Linux console's intensity with the dark colour, as its driver does, and only SGR 0
// takes the intensity back, so that a dark foreground after a bright one stays bright.
class VirtualTerminal {
 public:
  struct VCell {
    char character = ' ';
    int foreground = -1;
    int background = -1;
    bool blink = false;
  };

  VirtualTerminal(int width, int height, bool erasesInBackground = true, bool boldBright = false)
      : width_(width),
        height_(height),
        bce_(erasesInBackground),
        boldBright_(boldBright),
        cells_(static_cast<std::size_t>(height),
               std::vector<VCell>(static_cast<std::size_t>(width))),
        bottom_(height) {}

  void fill(char c) {
    for (auto& row : cells_) {
      for (VCell& cell : row)
        cell = VCell{c, 3, 5, false};
    }
  }

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\x1b') {
        i = escape(bytes, i + 1);
      } else if (c == '\b') {
        column_ = std::max(1, column_ - 1);
      } else if (c == '\r') {
        column_ = 1;
      } else if (c == '\n') {
        lineFeed();
      } else {
        ASSERT_GE(c, 32) << "control byte " << int(c) << " sent";
        ASSERT_LE(c, 126);
        ASSERT_FALSE(autowrap_) << "text drawn with autowrap on";
        const int shown = foreground_ >= 0 && bold_ ? (foreground_ | 8) : foreground_;
        at(row_, column_) = VCell{c, shown, background_, blink_};
        if (column_ < width_) ++column_;
      }
    }
  }

  const VCell& cell(int row, int column) const {
    return cells_[console::indexOf(row)][console::indexOf(column)];
  }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::vector<VCell>& line(int row) { return cells_[console::indexOf(row)]; }
  VCell& at(int row, int column) { return line(row)[console::indexOf(column)]; }

  void lineFeed() {
    if (row_ == bottom_) {
      for (int r = top_; r < bottom_; ++r)
        line(r) = line(r + 1);
      for (VCell& cell : line(bottom_))
        cell = blank();
    } else if (row_ < height_) {
      ++row_;
    }
  }

  VCell blank() const { return VCell{' ', -1, bce_ ? background_ : -1, false}; }

  // One sequence after ESC; returns the index of its last byte.
  std::size_t escape(std::string_view b, std::size_t i) {
    if (i < b.size() && b[i] == 'D') {
      lineFeed();
      return i;
    }
    EXPECT_LT(i, b.size());
    EXPECT_EQ(b[i], '[') << "unknown escape";
    ++i;
    bool privateMode = false;
    if (i < b.size() && b[i] == '?') {
      privateMode = true;
      ++i;
    }
    std::vector<int> p;
    int value = 0;
    bool any = false;
    for (; i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';'); ++i) {
      if (b[i] == ';') {
        p.push_back(value);
        value = 0;
        any = false;
      } else {
        value = value * 10 + (b[i] - '0');
        any = true;
      }
    }
    if (any || !p.empty()) p.push_back(value);
    const char final = b[i];
    auto param = [&](std::size_t k, int fallback) {
      return k < p.size() && p[k] != 0 ? p[k] : fallback;
    };
    if (privateMode) {
      const bool set = final == 'h';
      if (param(0, 0) == 25) cursorVisible_ = set;
      if (param(0, 0) == 7) autowrap_ = set;
      return i;
    }
    switch (final) {
      case 'H':
        row_ = std::min(param(0, 1), height_);
        column_ = std::min(param(1, 1), width_);
        break;
      case 'A':
        row_ = std::max(row_ - param(0, 1), row_ >= top_ ? top_ : 1);
        break;
      case 'B':
        row_ = std::min(row_ + param(0, 1), row_ <= bottom_ ? bottom_ : height_);
        break;
      case 'C':
        column_ = std::min(column_ + param(0, 1), width_);
        break;
      case 'D':
        column_ = std::max(column_ - param(0, 1), 1);
        break;
      case 'J':
        EXPECT_EQ(param(0, 0), 2);
        for (auto& row : cells_) {
          for (VCell& cell : row)
            cell = blank();
        }
        break;
      case 'r':
        top_ = param(0, 1);
        bottom_ = param(1, height_);
        row_ = 1;
        column_ = 1;
        break;
      case 'm':
        sgr(p.empty() ? std::vector<int>{0} : p);
        break;
      default:
        ADD_FAILURE() << "unexpected CSI " << final;
    }
    return i;
  }

  void sgr(const std::vector<int>& p) {
    static constexpr int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int v : p) {
      if (v == 0) {
        foreground_ = -1;
        background_ = -1;
        blink_ = false;
        bold_ = false;
      } else if (v >= 30 && v <= 37) {
        foreground_ = pc[v - 30];
      } else if (v >= 90 && v <= 97) {
        foreground_ = pc[v - 90] + (boldBright_ ? 0 : 8);
        bold_ = boldBright_;
      } else if (v >= 40 && v <= 47) {
        background_ = pc[v - 40];
      } else if (v == 5) {
        blink_ = true;
      } else if (v == 25) {
        blink_ = false;
      } else {
        ADD_FAILURE() << "unexpected SGR " << v;
      }
    }
  }

  int width_;
  int height_;
  bool bce_;
  bool boldBright_;
  std::vector<std::vector<VCell>> cells_;
  int row_ = 1;
  int column_ = 1;
  int top_ = 1;
  int bottom_;
  int foreground_ = -1;
  int background_ = -1;
  bool blink_ = false;
  bool bold_ = false;
  bool cursorVisible_ = true;
  bool autowrap_ = true;
};

// Whether the terminal shows the screen as a user sees it: every cell's character, background
// and blink, the foreground of every character that is not a blank and of the cell under a visible
// cursor (which terminals draw in that colour), and the cursor: shown or hidden, it stands at the
// Console's cursor, where the terminal is given back at the end. The terminal's default colours
// (-1) are none of the PC colours: a cell left in them shows as a patch on a light theme.
::testing::AssertionResult showsScreen(const VirtualTerminal& vt, const Screen& screen) {
  const ConsoleState& s = screen.state;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& want = screen.at(row, column);
      const VirtualTerminal::VCell& got = vt.cell(row, column);
      const bool underCursor = s.cursorVisible && row == s.cursorRow && column == s.cursorColumn;
      if (got.character != want.character || got.background != want.background ||
          got.blink != want.blink ||
          ((want.character != ' ' || underCursor) && got.foreground != want.foreground)) {
        return ::testing::AssertionFailure()
               << "cell " << row << "," << column << " shows '" << got.character << "' "
               << got.foreground << "/" << got.background << ", the screen has '" << want.character
               << "' " << int(want.foreground) << "/" << int(want.background) << "\n"
               << testing_support::screenText(screen);
      }
    }
  }
  if (vt.cursorVisible() != screen.state.cursorVisible) {
    return ::testing::AssertionFailure() << "cursor visibility differs";
  }
  if (vt.row() != screen.state.cursorRow || vt.column() != screen.state.cursorColumn) {
    return ::testing::AssertionFailure()
           << "cursor at " << vt.row() << "," << vt.column() << ", the screen has it at "
           << screen.state.cursorRow << "," << screen.state.cursorColumn;
  }
  return ::testing::AssertionSuccess();
}

void write(Screen& screen, int row, int column, std::string_view text) {
  screen.state.cursorRow = row;
  screen.state.cursorColumn = column;
  for (char c : text)
    detail::writeCharacter(screen, c);
}

// A screen already on the terminal: rows of text in light grey on black, the cursor hidden after
// the prompt on row 20. `first` is the frame that drew it.
struct Shown {
  Screen screen;
  Display display;
  std::string first;

  Shown() {
    write(screen, 3, 1, "abcdef");
    write(screen, 20, 1, "Your choice (D/A/Q)? ");
    first = renderFrame(display, screen);
  }
};

// The kinds of terminal each renderer choice is checked on: with background-colour erase (xterm,
// VTE), without it (GNU screen's default, tmux), and the Linux console's bright colours by
// intensity.
struct TerminalKind {
  const char* name;
  bool bce;
  bool boldBright;
};
constexpr TerminalKind terminalKinds[] = {
    {"with background-colour erase", true, false},
    {"without background-colour erase", false, false},
    {"bright colours by intensity, as on the Linux console", true, true},
};

TEST(Renderer, FullRepaintClearsAroundTheGridAndPaintsEveryCell) {
  Shown s;
  for (auto [width, height] : {std::pair{80, 25}, std::pair{100, 30}}) {
    VirtualTerminal vt(width, height);
    vt.fill('x');
    Display display;
    const std::string bytes = renderFrame(display, s.screen);
    EXPECT_TRUE(bytes.starts_with("\x1b[0m\x1b[?25l\x1b[?7l\x1b[2J"));
    vt.feed(bytes);
    EXPECT_TRUE(showsScreen(vt, s.screen));
    EXPECT_FALSE(vt.autowrap());
    // Outside the grid: erased in the terminal's own colours.
    if (width > columns) {
      for (auto [row, column] :
           {std::pair{1, width}, std::pair{height, 1}, std::pair{height, width}}) {
        EXPECT_EQ(vt.cell(row, column).character, ' ');
        EXPECT_EQ(vt.cell(row, column).background, -1);
      }
    }
    // Nothing changed, nothing sent.
    EXPECT_EQ(renderFrame(display, s.screen), "");
  }
}

struct SmallChange {
  const char* name;
  std::function<void(Screen&)> change;
  std::string_view bytes;
};

// Each of the renderer's choices, from the screen of Shown. The cursor, hidden, is taken back to
// the Console's cursor after the prompt (20,22) at the end of every frame.
const SmallChange smallChanges[] = {
    {"nothing visible: a blank's foreground", [](Screen& s) { s.at(10, 10).foreground = 14; }, ""},
    // Colours: only what changes.
    {"one cell, same colours: CUP there and back", [](Screen& s) { s.at(5, 10).character = 'Z'; },
     "\x1b[5;10HZ\x1b[20;22H"},
    {"one cell in yellow: the foreground alone",
     [](Screen& s) {
       s.at(5, 10) = Cell{'Z', 14, 0, false};
     },
     "\x1b[5;10H\x1b[93mZ\x1b[20;22H"},
    {"blue on brown: both colours",
     [](Screen& s) {
       s.at(5, 10) = Cell{'Z', 1, 6, false};
     },
     "\x1b[5;10H\x1b[34;43mZ\x1b[20;22H"},
    {"bright white on light grey, blinking: all three",
     [](Screen& s) {
       s.at(1, 1) = Cell{'M', 15, 7, true};
     },
     "\x1b[H\x1b[97;47;5mM\x1b[20;22H"},
    {"blinking and then not: SGR 5 and SGR 25",
     [](Screen& s) {
       s.at(5, 1) = Cell{'A', 7, 0, true};
       s.at(5, 2) = Cell{'B', 7, 0, false};
     },
     "\x1b[5H\x1b[5mA\x1b[25mB\x1b[20;22H"},
    // The Linux console keeps a bright foreground's intensity through 30-37: only the reset
    // takes it back.
    {"yellow and then light grey: from bright to dark by the reset",
     [](Screen& s) {
       s.at(5, 1) = Cell{'A', 14, 0, false};
       s.at(5, 2) = Cell{'B', 7, 0, false};
     },
     "\x1b[5H\x1b[93mA\x1b[0;37;40mB\x1b[20;22H"},
    {"a blank background brought in by a colour: the background alone, CUU up the column",
     [](Screen& s) {
       for (int c = 22; c <= 24; ++c)
         s.at(1, c) = Cell{' ', 0, 7, false};
     },
     "\x1b[19A\x1b[47m   \x1b[20;22H"},
    {"blanks before a text in their background: the blanks take the text's foreground",
     [](Screen& s) {
       for (int c = 1; c <= 3; ++c)
         s.at(10, c) = Cell{' ', 7, 7, false};
       s.at(10, 4) = Cell{'X', 0, 7, false};
     },
     "\x1b[10H\x1b[30;47m   X\x1b[20;22H"},
    // Moves: the shortest of the plain ones, or writing again the cells in between.
    {"two changes with two unchanged cells between: those are rewritten",
     [](Screen& s) {
       s.at(3, 1).character = 'A';
       s.at(3, 4).character = 'D';
     },
     "\x1b[3HAbcD\x1b[20;22H"},
    {"column 1 of the cursor's row: CR, then CUF back",
     [](Screen& s) { s.at(20, 1).character = 'y'; }, "\ry\x1b[20C"},
    {"three columns back: BS, then the cells after it written again",
     [](Screen& s) { s.at(20, 19).character = ']'; }, "\b\b\b]? "},
    {"seven columns back: CUB, then CUF", [](Screen& s) { s.at(20, 15).character = '|'; },
     "\x1b[7D|\x1b[6C"},
    {"up the same column: CUU, and back with CUD and BS",
     [](Screen& s) { s.at(5, 22).character = 'X'; }, "\x1b[15AX\x1b[15B\b"},
    {"one row down: IND, and back with CUU and BS", [](Screen& s) { s.at(21, 22).character = 'X'; },
     "\033DX\x1b[A\b"},
    {"three rows down: CUD", [](Screen& s) { s.at(23, 22).character = 'X'; }, "\x1b[3BX\x1b[3A\b"},
    {"near the start of the next row: IND, CR and the cells before it written again",
     [](Screen& s) { s.at(21, 3).character = 'Q'; }, "\033D\r  Q\x1b[20;22H"},
    {"the last column: the column is not known after it, so CR and CUF back",
     [](Screen& s) { s.at(20, 80).character = 'Z'; }, "\x1b[58CZ\r\x1b[21C"},
    // The cursor.
    {"the cursor shown at a prompt",
     [](Screen& s) {
       s.state.cursorVisible = true;
       s.state.cursorRow = 20;
       s.state.cursorColumn = 22;
     },
     "\x1b[?25h"},
    // Terminals draw the cursor in the foreground of its cell: the blank under it is sent again
    // in the foreground the screen holds, and the cursor put back on it.
    {"the cursor shown on a blank of another foreground",
     [](Screen& s) {
       s.at(20, 22).foreground = 11;
       s.state.cursorVisible = true;
       s.state.cursorRow = 20;
       s.state.cursorColumn = 22;
     },
     "\x1b[96m \b\x1b[?25h"},
};

TEST(Renderer, SmallChangesCostOnlyTheirBytes) {
  for (const SmallChange& c : smallChanges) {
    SCOPED_TRACE(c.name);
    Shown s;
    c.change(s.screen);
    const std::string bytes = renderFrame(s.display, s.screen);
    EXPECT_EQ(bytes, c.bytes);
    for (const TerminalKind& kind : terminalKinds) {
      SCOPED_TRACE(kind.name);
      VirtualTerminal vt(80, 25, kind.bce, kind.boldBright);
      vt.fill('x');
      vt.feed(s.first);
      vt.feed(bytes);
      EXPECT_TRUE(showsScreen(vt, s.screen));
    }
  }
}

TEST(Renderer, TypingAndBackspaceAtTheCursor) {
  Shown s;
  s.screen.state.cursorVisible = true;
  s.screen.state.cursorRow = 20;
  s.screen.state.cursorColumn = 22;
  (void)renderFrame(s.display, s.screen);

  detail::writeCharacter(s.screen, '7');
  EXPECT_EQ(renderFrame(s.display, s.screen), "7");
  detail::writeCharacter(s.screen, '4');
  EXPECT_EQ(renderFrame(s.display, s.screen), "4");
  // Backspace: the cell blanked and the cursor back on it.
  s.screen.state.cursorColumn = 23;
  s.screen.at(20, 23).character = ' ';
  EXPECT_EQ(renderFrame(s.display, s.screen), "\b \b");
  // A jump elsewhere in a short frame, which reaches the terminal in one piece: the cursor stays
  // shown.
  write(s.screen, 6, 1, "pH = ");
  EXPECT_EQ(renderFrame(s.display, s.screen), "\x1b[6HpH = ");
  // A long frame, which the terminal may draw before all of it has come: the cursor is hidden
  // while it travels.
  for (int row = 1; row <= 15; ++row)
    write(s.screen, row, 1, std::string(79, static_cast<char>('a' + row)));
  write(s.screen, 6, 6, "");
  const std::string bytes = renderFrame(s.display, s.screen);
  EXPECT_GT(bytes.size(), 1024u);
  EXPECT_TRUE(bytes.starts_with("\x1b[?25l")) << bytes;
  // The cursor's row last, its cells before the cursor at the very end.
  EXPECT_TRUE(bytes.ends_with("\x1b[6Hggggg\x1b[?25h")) << bytes;
}

// A prompt with the cursor after it: the cursor's cell and the blanks after it are written first,
// then the prompt, so that the frame ends at the cursor in the prompt's look, which the keys typed
// next are written in: each of them is one byte.
TEST(Renderer, TheCursorsRowEndsTheFrameAtTheCursorInThePromptsLook) {
  for (const TerminalKind& kind : terminalKinds) {
    SCOPED_TRACE(kind.name);
    Shown s;
    VirtualTerminal vt(80, 25, kind.bce, kind.boldBright);
    vt.feed(s.first);
    for (int column = 1; column <= 80; ++column)
      s.screen.at(22, column).foreground = 11;
    s.screen.state.foreground = 15;
    write(s.screen, 22, 1, "pH = ");
    s.screen.state.cursorVisible = true;
    std::string bytes = renderFrame(s.display, s.screen);
    EXPECT_EQ(bytes, "\x1b[22;6H\x1b[96m     \r\x1b[97mpH = \x1b[?25h");
    vt.feed(bytes);
    EXPECT_TRUE(showsScreen(vt, s.screen));
    for (const char key : std::string_view("7.4")) {
      detail::writeCharacter(s.screen, key);
      bytes = renderFrame(s.display, s.screen);
      EXPECT_EQ(bytes, std::string(1, key));
      vt.feed(bytes);
      EXPECT_TRUE(showsScreen(vt, s.screen));
    }
  }
}

// The value entry types in bright white over blanks that a clear left in light cyan, while the
// terminal still shows those blanks in the light grey it drew them in: wherever the cursor lands,
// its blank is sent again in light cyan, so that the cursor shows in the colour of its cell; and
// with it the next few, which the cursor is about to step onto as keys are typed.
TEST(Renderer, TheCursorsCellIsSentInTheForegroundTheScreenHolds) {
  Shown s;
  VirtualTerminal vt(80, 25);
  Display fresh;
  vt.feed(renderFrame(fresh, s.screen));
  for (int column = 22; column <= 80; ++column)
    s.screen.at(20, column).foreground = 11;
  EXPECT_EQ(renderFrame(s.display, s.screen), "");  // no cursor yet: nothing visible changed
  s.screen.state.foreground = 15;

  struct Step {
    const char* name;
    std::function<void(Screen&)> change;
    std::string_view bytes;
  };
  const Step steps[] = {
      {"the cursor shown after the prompt: its blank and the four after it",
       [](Screen& screen) {
         screen.state.cursorVisible = true;
         screen.state.cursorRow = 20;
         screen.state.cursorColumn = 22;
       },
       "\x1b[96m     \x1b[5D\x1b[?25h"},
      {"a key typed: the next blank shows light cyan already",
       [](Screen& screen) { detail::writeCharacter(screen, '7'); }, "\x1b[97m7"},
      {"another key", [](Screen& screen) { detail::writeCharacter(screen, '4'); }, "4"},
      {"Backspace: the cell blanked in bright white, and the cursor on it",
       [](Screen& screen) {
         screen.state.cursorColumn = 23;
         screen.at(20, 23) = Cell{' ', 15, 0, false};
       },
       "\b \b"},
      {"the cursor hidden: nothing else is sent",
       [](Screen& screen) { screen.state.cursorVisible = false; }, "\x1b[?25l"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(s.screen);
    const std::string bytes = renderFrame(s.display, s.screen);
    EXPECT_EQ(bytes, step.bytes);
    vt.feed(bytes);
    EXPECT_TRUE(showsScreen(vt, s.screen));
  }
}

TEST(Renderer, ScrollUsesTheScrollRegionAndLeavesRowTwentyFive) {
  for (const TerminalKind& kind : terminalKinds) {
    SCOPED_TRACE(kind.name);
    Screen screen;
    for (int row = 1; row <= lastScrollingRow; ++row) {
      write(screen, row, 1, "row " + std::to_string(row) + " of the scrolling area");
    }
    write(screen, 25, 1, "row 25 stays");
    Display display;
    VirtualTerminal vt(80, 25, kind.bce, kind.boldBright);
    vt.feed(renderFrame(display, screen));

    screen.state.cursorRow = 24;
    detail::lineEnd(screen);
    write(screen, 24, 1, "new");
    const std::string bytes = renderFrame(display, screen);
    // The region over rows 1 to 24, the cursor down to its bottom row, one line feed there.
    EXPECT_TRUE(bytes.starts_with("\x1b[1;24r\x1b[23B\033D")) << bytes;
    // The 23 rows that moved are not sent again; the row that came in is painted, whatever
    // colours the terminal gave it.
    EXPECT_LT(bytes.size(), 130u) << bytes;
    vt.feed(bytes);
    EXPECT_TRUE(showsScreen(vt, screen));

    // Two more scrolls and a change on row 25 in one frame: the region, still set, is not sent
    // again; the two scrolls are two line feeds; row 25, below the region, is reached by CUP,
    // where CUD would stop at the region's bottom.
    detail::lineEnd(screen);
    write(screen, 24, 1, "second");
    detail::lineEnd(screen);
    write(screen, 24, 1, "third");
    screen.at(25, 1).character = 'R';
    const std::string more = renderFrame(display, screen);
    EXPECT_EQ(more.find("\x1b[1;24r"), std::string::npos) << more;
    EXPECT_TRUE(more.starts_with("\033D\033D")) << more;
    EXPECT_NE(more.find("\x1b[25HR"), std::string::npos) << more;
    vt.feed(more);
    EXPECT_TRUE(showsScreen(vt, screen));
  }
}

// A row the screen has not changed since the last frame is not looked at again; but a repaint in
// full, here for a screen whose scroll count has gone back (a fresh run on the same display),
// paints it all the same, since the repaint erases the terminal first.
TEST(Renderer, ARepaintInFullPaintsTheRowsThatDidNotChange) {
  for (const TerminalKind& kind : terminalKinds) {
    SCOPED_TRACE(kind.name);
    Screen first;
    write(first, 3, 1, "abcdef");
    write(first, 25, 1, "row 25");
    first.scrolls = 5;
    Display display;
    VirtualTerminal vt(80, 25, kind.bce, kind.boldBright);
    vt.feed(renderFrame(display, first));
    Screen again = first;
    again.scrolls = 0;
    const std::string bytes = renderFrame(display, again);
    EXPECT_TRUE(bytes.starts_with("\x1b[0m\x1b[?25l\x1b[?7l\x1b[2J")) << bytes;
    vt.feed(bytes);
    EXPECT_TRUE(showsScreen(vt, again));
  }
}

TEST(Renderer, TooSmallShowsOneLineAndRepaintsInFullAfterwards) {
  Shown s;
  struct Case {
    int width, height;
    std::string_view row1;
  };
  for (const Case c :
       {Case{60, 20, "ZANDIRO needs 80 columns by 25 rows; this one has 60 by 20"},
        Case{79, 40, "ZANDIRO needs 80 columns by 25 rows; this one has 79 by 40"},
        Case{40, 10, "ZANDIRO needs 80x25, has 40x10"}, Case{12, 5, "ZANDIRO need"}}) {
    VirtualTerminal small(c.width, c.height);
    small.fill('x');
    small.feed(renderTooSmall(s.display, c.width, c.height));
    std::string row1;
    for (int column = 1; column <= c.width; ++column) {
      row1 += small.cell(1, column).character;
    }
    EXPECT_EQ(row1.substr(0, row1.find_last_not_of(' ') + 1), c.row1);
    EXPECT_EQ(small.cell(c.height, c.width).character, ' ');
    EXPECT_FALSE(small.cursorVisible());
  }

  VirtualTerminal vt(80, 25);
  vt.fill('x');
  vt.feed(renderFrame(s.display, s.screen));
  EXPECT_TRUE(showsScreen(vt, s.screen));
}

TEST(Renderer, GiveBackResetsTheTerminalAndKeepsTheScreen) {
  Shown s;
  VirtualTerminal vt(80, 25);
  Display fresh;
  vt.feed(renderFrame(fresh, s.screen));
  vt.feed(renderGiveBack(s.display, 20, 22));
  EXPECT_TRUE(vt.autowrap());
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.row(), 20);
  EXPECT_EQ(vt.column(), 22);
  EXPECT_EQ(vt.cell(20, 1).character, 'Y');
  EXPECT_FALSE(s.display.known);
}

// The last screen given back on terminals of several kinds: one with anything on it stays as it
// stands, in its colours; one of blanks only, as Q leaves it, is erased in the terminal's own
// colours, whatever colours it was cleared in, so that the shell's lines after the program do not
// stand in strips on the program's background.
TEST(Renderer, GiveBackKeepsTheLastScreenOrClearsABlankOneInTheTerminalsColours) {
  Screen menu;
  write(menu, 20, 1, "Your choice (D/A/Q)? ");
  const Screen clearedInGrey;
  Screen clearedInBlue;
  for (auto& row : clearedInBlue.cells)
    row.fill(Cell{' ', 14, 1, false});
  Screen oneDot = clearedInBlue;
  oneDot.at(25, 80).character = '.';
  struct Case {
    const char* name;
    const Screen& screen;
    bool cleared;
  };
  const Case cases[] = {{"text", menu, false},
                        {"blank in light grey on black", clearedInGrey, true},
                        {"blank in yellow on blue", clearedInBlue, true},
                        {"blank but for one dot", oneDot, false}};
  struct Kind {
    int width, height;
    bool bce;
  };
  for (const Case& c : cases) {
    for (const Kind kind : {Kind{80, 25, true}, Kind{80, 25, false}, Kind{100, 30, true}}) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(kind.width) + "x" +
                   std::to_string(kind.height) + (kind.bce ? "" : " without background erase"));
      VirtualTerminal vt(kind.width, kind.height, kind.bce);
      vt.fill('x');
      Display display;
      vt.feed(renderFrame(display, c.screen));
      vt.feed(renderGiveBack(display, 1, 1));
      for (int row = 1; row <= kind.height; ++row) {
        for (int column = 1; column <= kind.width; ++column) {
          const VirtualTerminal::VCell& got = vt.cell(row, column);
          const bool inGrid = row <= rows && column <= columns;
          const Cell want =
              c.cleared || !inGrid ? Cell{' ', 0, 0, false} : c.screen.at(row, column);
          const int background = c.cleared || !inGrid ? -1 : want.background;
          ASSERT_EQ(got.character, want.character) << row << "," << column;
          ASSERT_EQ(got.background, background) << row << "," << column;
          if (c.cleared) {
            ASSERT_EQ(got.foreground, -1) << row << "," << column;
          }
        }
      }
      EXPECT_EQ(vt.row(), 1);
      EXPECT_EQ(vt.column(), 1);
      EXPECT_TRUE(vt.cursorVisible());
      EXPECT_TRUE(vt.autowrap());
      EXPECT_FALSE(display.known);
    }
  }
}

// Every frame of whole runs of the program, on terminals of several kinds, shows the screen.
TEST(Renderer, EveryFrameOfWholeRunsShowsTheScreen) {
  const Script session = Script()
                             .enter()
                             .line("A")
                             .line("40")
                             .line("7.4")
                             .line("140")
                             .line("104")
                             .line("24")
                             .line("N")
                             .line("1E-3")
                             .line("7.25")
                             .line("&HFF")
                             .line("-5")
                             .line("12345678")
                             .line("N")
                             .line("60")
                             .line("7.2")
                             .line("135")
                             .line("100")
                             .line("15")
                             .line("Y")
                             .enter()
                             .line("D")
                             .line("MA")
                             .enter()
                             .line("x")
                             .line("A");
  struct Kind {
    int width, height;
    bool bce;
    bool boldBright;
  };
  for (const Kind kind : {Kind{80, 25, true, false}, Kind{100, 30, true, false},
                          Kind{80, 25, false, false}, Kind{80, 25, true, true}}) {
    SCOPED_TRACE(std::to_string(kind.width) + "x" + std::to_string(kind.height) +
                 (kind.bce ? "" : " without background erase") +
                 (kind.boldBright ? " with bright colours by intensity" : ""));
    breakRequested = false;
    ScriptedHost host(session);
    VirtualTerminal vt(kind.width, kind.height, kind.bce, kind.boldBright);
    Display display;
    std::size_t frames = 0;
    std::uint64_t scrolls = 0;
    std::size_t framesScrolled = 0;
    host.observer = [&](const Screen& screen) {
      const std::string bytes = renderFrame(display, screen);
      if (screen.scrolls != scrolls && bytes.find("\033D") != std::string::npos) ++framesScrolled;
      vt.feed(bytes);
      ASSERT_TRUE(showsScreen(vt, screen)) << "frame " << frames;
      ++frames;
      scrolls = screen.scrolls;
    };
    Console console(host);
    EndReason end = EndReason::quit;
    try {
      flow::runProgram(console);
    } catch (const ProgramEnd& e) {
      end = e.reason;
    }
    // The whole session was played, each of its waits a frame.
    EXPECT_EQ(end, EndReason::waiting);
    EXPECT_EQ(host.keysLeft(), 0u);
    EXPECT_GT(frames, 0u);
    EXPECT_GT(scrolls, 0u);
    // The scrolls are repeated, not redrawn.
    EXPECT_GT(framesScrolled, 0u);
  }
}

}  // namespace
}  // namespace vt
