// Every control sequence the terminal host sends, named, in one place. Only plain VT/xterm
// sequences that xterm, VTE terminals, tmux, GNU screen and the Linux console all understand; no
// terminfo, no alternate screen, no cursor shapes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vt::escape {

// DECTCEM: the text cursor hidden or shown.
inline constexpr std::string_view hideCursor = "\x1b[?25l";
inline constexpr std::string_view showCursor = "\x1b[?25h";

// DECAWM: autowrap off while the program draws, so that writing the last cell of a row can never
// wrap or scroll the terminal; back on for whatever runs after the program.
inline constexpr std::string_view autowrapOff = "\x1b[?7l";
inline constexpr std::string_view autowrapOn = "\x1b[?7h";

// DECRST of every mouse-report mode: X10 (9), normal (1000), highlight (1001), button-event
// (1002) and any-event (1003) tracking, and the UTF-8 (1005), SGR (1006) and urxvt (1015)
// encodings of the reports. Each in a sequence of its own, the form that every terminal takes; a
// terminal ignores a mode it does not have.
inline constexpr std::string_view mouseReportsOff =
    "\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l";

// Bracketed paste (mode 2004): while it is on, the terminal sends what the user pastes between
// CSI 200~ and CSI 201~, so that a Tab or a line break in it can be told from a typed key. Asked
// for at start and after a resume, given back off at every end and before a suspend: left on, it
// would wrap every paste into the shell's next program in those brackets. A terminal without the
// mode ignores both.
inline constexpr std::string_view bracketedPasteOn = "\x1b[?2004h";
inline constexpr std::string_view bracketedPasteOff = "\x1b[?2004l";

// SGR 0: every attribute and both colours back to the terminal's defaults.
inline constexpr std::string_view resetAttributes = "\x1b[0m";

// ED 2: the whole display erased (in the attributes in force, so reset them first).
inline constexpr std::string_view eraseDisplay = "\x1b[2J";

// IND: the cursor one row down in the same column; on the bottom row of the scroll region the
// region scrolls up. A line feed that no terminal setting turns into a new line (a 0x0A could
// arrive as CR LF, by the tty's ONLCR, or as LF alone).
inline constexpr std::string_view index = "\033D";  // octal: "\x1bD" would read D as hex

// DECSTBM without parameters: the scroll region back to the whole display (the cursor goes home).
inline constexpr std::string_view resetScrollRegion = "\x1b[r";

// BS: the cursor one column to the left, the cheapest move back along a row.
inline constexpr char cursorLeft = '\b';

// CR: the cursor to column 1 of its row.
inline constexpr char carriageReturn = '\r';

// Carriage return and line feed, for a line of text outside the grid.
inline constexpr std::string_view newLine = "\r\n";

// What the terminal is given back with when the program dies without a chance to tidy up:
// attributes, autowrap, scroll region, cursor and bracketed paste as a shell expects them. Starts
// with ESC, which also ends any sequence that the crash cut in half. One literal, which the
// signal handler writes as it stands; the assertion keeps it in step with the names above.
inline constexpr std::string_view emergencyRestore =
    "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[?2004l\r\n";
static_assert(emergencyRestore.find(bracketedPasteOff) != std::string_view::npos);

// The 16 PC text colours as SGR foreground parameters. The PC numbers its colours with blue in bit
// 0 and red in bit 2, the SGR order is the other way round; the bright half (8-15) uses the
// aixterm codes 90-97 and never bold, which some terminals do not brighten.
//
//   PC   0  1  2  3  4  5  6  7 |  8  9 10 11 12 13 14 15
//   SGR 30 34 32 36 31 35 33 37 | 90 94 92 96 91 95 93 97
inline constexpr std::array<int, 16> foregroundSgr = {30, 34, 32, 36, 31, 35, 33, 37,
                                                      90, 94, 92, 96, 91, 95, 93, 97};
// Backgrounds take only the first eight: 40-47 in the same order.
inline constexpr std::array<int, 8> backgroundSgr = {40, 44, 42, 46, 41, 45, 43, 47};
// SGR 5 and 25: blinking characters, and no more blinking.
inline constexpr int blinkSgr = 5;
inline constexpr int blinkOffSgr = 25;
// SGR 0: every attribute back to the terminal's default.
inline constexpr int resetSgr = 0;

// One SGR with the given parameters, in order: ESC[p1;p2...m.
inline void appendSgrParameters(std::string& out, std::initializer_list<int> parameters) {
  out += "\x1b[";
  bool first = true;
  for (int p : parameters) {
    if (!first) out += ';';
    out += std::to_string(p);
    first = false;
  }
  out += 'm';
}

// CUP: the cursor to a 1-based row and column.
inline void appendCursorTo(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

// CUP in its shortest form: a column of 1 left out (ESC[rH), and both at the top left (ESC[H).
inline void appendShortCursorTo(std::string& out, int row, int column) {
  out += "\x1b[";
  if (row != 1 || column != 1) out += std::to_string(row);
  if (column != 1) {
    out += ';';
    out += std::to_string(column);
  }
  out += 'H';
}

// CUU, CUD, CUF and CUB: the cursor n rows up or down, or n columns right or left (n >= 1, left out
// when 1). None of them goes past the edge of the display, nor, from inside the scroll region,
// past its margins; none scrolls.
inline constexpr char cursorUpFinal = 'A';
inline constexpr char cursorDownFinal = 'B';
inline constexpr char cursorForwardFinal = 'C';
inline constexpr char cursorBackFinal = 'D';
inline void appendCursorStep(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

// One absolute SGR for a cell's look: ESC[0;fg;bg m, or ESC[0;fg;bg;5m when it blinks. Starting
// from 0 clears whatever else the terminal had in force (underline or reverse left by another
// program, and the bold that the Linux console takes 90-97 for: there a bright foreground followed
// by 30-37 stays bright, so the way from a bright foreground to a dark one is always this reset).
// Between two looks the renderer knows the terminal to be in, it sends only what changes.
inline void appendSgr(std::string& out,
                      std::uint8_t foreground,
                      std::uint8_t background,
                      bool blink) {
  out += "\x1b[0;";
  out += std::to_string(foregroundSgr[foreground % 16]);
  out += ';';
  out += std::to_string(backgroundSgr[background % 8]);
  if (blink) {
    out += ';';
    out += std::to_string(blinkSgr);
  }
  out += 'm';
}

// DECSTBM: the scroll region from row top to row bottom (1-based); the cursor goes home.
inline void appendScrollRegion(std::string& out, int top, int bottom) {
  out += "\x1b[";
  out += std::to_string(top);
  out += ';';
  out += std::to_string(bottom);
  out += 'r';
}

}  // namespace vt::escape
