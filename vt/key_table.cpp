// The sequence table: every form a key arrives in, from xterm, VTE, rxvt, the Linux console,
// tmux, GNU screen, PuTTY and st, mapped to one PC key, whose codes with the modifiers held come
// from the one table of console/key.h. The build refuses a table in which one row would hide
// another.
#include "vt/key_table.h"

#include <array>
#include <cstddef>

#include "console/key.h"

namespace vt {

using console::Key;
using console::NamedKey;
using console::pcKey;

namespace {

// What a sequence stands for: a named key, whose PC code depends on the modifiers held, or (the
// application keypad) a character whatever is held.
struct Target {
  NamedKey key = NamedKey::f1;
  char character = 0;
};

constexpr Target f1{NamedKey::f1}, f2{NamedKey::f2}, f3{NamedKey::f3}, f4{NamedKey::f4},
    f5{NamedKey::f5}, f6{NamedKey::f6}, f7{NamedKey::f7}, f8{NamedKey::f8}, f9{NamedKey::f9},
    f10{NamedKey::f10}, f11{NamedKey::f11}, f12{NamedKey::f12};
constexpr Target home{NamedKey::home}, up{NamedKey::up}, pageUp{NamedKey::pageUp},
    left{NamedKey::left}, right{NamedKey::right}, end{NamedKey::end}, down{NamedKey::down},
    pageDown{NamedKey::pageDown}, insert{NamedKey::insert}, del{NamedKey::del};
constexpr Target begin{NamedKey::begin};  // keypad 5 with NumLock off
constexpr Target tab{NamedKey::tab};

constexpr Target text(char c) {
  return {NamedKey::f1, c};
}

struct Sequence {
  Introducer introducer;
  std::uint16_t number;  // the first parameter of a '~' sequence; 0 for a letter final
  char final;
  std::uint8_t implied;  // modifiers the form itself stands for (rxvt's shifted arrows)
  Target target;
};

constexpr Introducer csi = Introducer::csi;
constexpr Introducer ss3 = Introducer::ss3;
constexpr Introducer linuxFn = Introducer::linuxFunction;
constexpr std::uint8_t none = 0;
constexpr std::uint8_t shift = modifier::shift;
constexpr std::uint8_t ctrl = modifier::ctrl;

// Letter finals take their modifiers from the parameter: `CSI 1;5A` (xterm, VTE, tmux, screen),
// `CSI 5A` (xterm with modifyCursorKeys:1, macOS Terminal), `SS3 5A` and `SS3 2P` (older xterm,
// konsole). '~' finals take them from the second parameter, `CSI 15;2~`; rxvt writes `$` (Shift),
// `^` (Ctrl) or `@` (Ctrl+Shift) in place of the '~', which the decoder turns into those bits.
//
// Deliberately absent, so swallowed as no key: `CSI I` and `CSI O` (focus reports), mouse reports
// (the SGR and urxvt forms end in M or m after parameters no key has; the X10 form, `CSI M` and
// three raw bytes, the decoder reads whole), cursor position reports `CSI row;col R` with
// row > 1, and all private replies (`CSI ? ... c`).
constexpr Sequence sequences[] = {
    // Cursor keys, normal cursor mode: xterm, VTE, rxvt, Linux console, tmux, screen, PuTTY.
    {csi, 0, 'A', none, up},
    {csi, 0, 'B', none, down},
    {csi, 0, 'C', none, right},
    {csi, 0, 'D', none, left},
    // Cursor keys, application cursor mode, which tmux, screen or an earlier program may leave
    // set; PuTTY also sends these for Ctrl+arrows in normal mode (read as the plain arrows).
    {ss3, 0, 'A', none, up},
    {ss3, 0, 'B', none, down},
    {ss3, 0, 'C', none, right},
    {ss3, 0, 'D', none, left},
    // rxvt: Shift+arrows.
    {csi, 0, 'a', shift, up},
    {csi, 0, 'b', shift, down},
    {csi, 0, 'c', shift, right},
    {csi, 0, 'd', shift, left},
    // rxvt: Ctrl+arrows.
    {ss3, 0, 'a', ctrl, up},
    {ss3, 0, 'b', ctrl, down},
    {ss3, 0, 'c', ctrl, right},
    {ss3, 0, 'd', ctrl, left},

    // Home and End: xterm and VTE, normal and application cursor mode; screen passes them on.
    {csi, 0, 'H', none, home},
    {ss3, 0, 'H', none, home},
    {csi, 0, 'F', none, end},
    {ss3, 0, 'F', none, end},
    // Home and End: VT220 Find and Select; Linux console, tmux (always), screen, PuTTY.
    {csi, 1, '~', none, home},
    {csi, 4, '~', none, end},
    // Home and End: rxvt.
    {csi, 7, '~', none, home},
    {csi, 8, '~', none, end},

    // Editing keys: every terminal.
    {csi, 2, '~', none, insert},
    {csi, 3, '~', none, del},
    {csi, 5, '~', none, pageUp},
    {csi, 6, '~', none, pageDown},
    // Insert: st (`CSI 4h`, the form of the set-insert-mode control).
    {csi, 4, 'h', none, insert},

    // F1-F4: xterm, VTE, tmux, screen, VT220 (PF1-PF4); CSI when modified (`CSI 1;2P`).
    {ss3, 0, 'P', none, f1},
    {ss3, 0, 'Q', none, f2},
    {ss3, 0, 'R', none, f3},
    {ss3, 0, 'S', none, f4},
    // F1-F4 as CSI with no parameter (a legacy form some terminals send). The Linux console's
    // Pause key also sends `CSI P` and so reads as F1. `CSI 1;5R` is xterm's Ctrl+F3; a cursor
    // position report in row 1 (never asked for) looks the same.
    {csi, 0, 'P', none, f1},
    {csi, 0, 'Q', none, f2},
    {csi, 0, 'R', none, f3},
    {csi, 0, 'S', none, f4},
    // F1-F4: rxvt, PuTTY, old xterm.
    {csi, 11, '~', none, f1},
    {csi, 12, '~', none, f2},
    {csi, 13, '~', none, f3},
    {csi, 14, '~', none, f4},
    // F1-F5: Linux console (`CSI [A`..`CSI [E`; Konsole also sends `CSI [E` for F5).
    {linuxFn, 0, 'A', none, f1},
    {linuxFn, 0, 'B', none, f2},
    {linuxFn, 0, 'C', none, f3},
    {linuxFn, 0, 'D', none, f4},
    {linuxFn, 0, 'E', none, f5},
    // F5-F12: every terminal.
    {csi, 15, '~', none, f5},
    {csi, 17, '~', none, f6},
    {csi, 18, '~', none, f7},
    {csi, 19, '~', none, f8},
    {csi, 20, '~', none, f9},
    {csi, 21, '~', none, f10},
    {csi, 23, '~', none, f11},
    {csi, 24, '~', none, f12},
    // VT220 F13-F20, which the Linux console and rxvt send for Shift+F3..F10 (their Shift+F1 and
    // Shift+F2 send the F11 and F12 strings and cannot be told apart from those keys).
    {csi, 25, '~', shift, f3},
    {csi, 26, '~', shift, f4},
    {csi, 28, '~', shift, f5},
    {csi, 29, '~', shift, f6},
    {csi, 31, '~', shift, f7},
    {csi, 32, '~', shift, f8},
    {csi, 33, '~', shift, f9},
    {csi, 34, '~', shift, f10},

    // Shift+Tab: xterm, VTE, rxvt, tmux, screen, PuTTY (the Linux console sends ESC Tab).
    {csi, 0, 'Z', shift, tab},

    // Keypad 5 with NumLock off: xterm and VTE (`CSI E`, `SS3 E`), Linux console and old PuTTY
    // (`CSI G`).
    {csi, 0, 'E', none, begin},
    {ss3, 0, 'E', none, begin},
    {csi, 0, 'G', none, begin},

    // Application keypad (left set by an earlier program): xterm, VTE, rxvt, Linux console.
    {ss3, 0, 'p', none, text('0')},
    {ss3, 0, 'q', none, text('1')},
    {ss3, 0, 'r', none, text('2')},
    {ss3, 0, 's', none, text('3')},
    {ss3, 0, 't', none, text('4')},
    {ss3, 0, 'u', none, text('5')},
    {ss3, 0, 'v', none, text('6')},
    {ss3, 0, 'w', none, text('7')},
    {ss3, 0, 'x', none, text('8')},
    {ss3, 0, 'y', none, text('9')},
    {ss3, 0, 'j', none, text('*')},
    {ss3, 0, 'k', none, text('+')},
    {ss3, 0, 'l', none, text(',')},
    {ss3, 0, 'm', none, text('-')},
    {ss3, 0, 'n', none, text('.')},
    {ss3, 0, 'o', none, text('/')},
    {ss3, 0, 'X', none, text('=')},
    {ss3, 0, 'M', none, text('\r')},  // keypad Enter
};

// A row's sequence as the terminal sends it unmodified, after its ESC: [ or O or [ [, the number
// in decimal when there is one, the final byte.
struct Spelling {
  std::array<char, 8> bytes{};
  std::size_t length = 0;

  constexpr void add(char c) { bytes[length++] = c; }
  constexpr bool startsWith(const Spelling& other) const {
    if (other.length > length) return false;
    for (std::size_t i = 0; i < other.length; ++i) {
      if (bytes[i] != other.bytes[i]) return false;
    }
    return true;
  }
};

constexpr Spelling spell(const Sequence& s) {
  Spelling out;
  out.add(s.introducer == ss3 ? 'O' : '[');
  if (s.introducer == linuxFn) out.add('[');
  if (s.number != 0) {
    std::array<char, 5> digits{};
    std::size_t count = 0;
    for (std::uint16_t n = s.number; n != 0; n /= 10)
      digits[count++] = static_cast<char>('0' + n % 10);
    while (count != 0)
      out.add(digits[--count]);
  }
  out.add(s.final);
  return out;
}

// The first row whose sequence is that of an earlier row, or begins with it or with which it
// begins: the decoder would take the one for the other, and the later row's key, or the longer
// row's, would never arrive. The table's length when there is none; the compiler's note on a
// failed check names the row by its place, counted from 0.
constexpr std::size_t firstHidingRow() {
  for (std::size_t later = 0; later < std::size(sequences); ++later) {
    const Spelling b = spell(sequences[later]);
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      const Spelling a = spell(sequences[earlier]);
      if (a.startsWith(b) || b.startsWith(a)) return later;
    }
  }
  return std::size(sequences);
}
static_assert(firstHidingRow() == std::size(sequences),
              "two rows of the sequence table collide: one is the other, or begins it");

}  // namespace

std::optional<Key> sequenceKey(Introducer introducer,
                               std::uint16_t number,
                               char final,
                               std::uint8_t modifiers) {
  for (const Sequence& s : sequences) {
    if (s.introducer != introducer || s.number != number || s.final != final) continue;
    if (s.target.character != 0)
      return Key::character(static_cast<std::uint8_t>(s.target.character));
    const std::uint8_t held = modifiers | s.implied;
    return pcKey(s.target.key, {.shift = (held & modifier::shift) != 0,
                                .ctrl = (held & modifier::ctrl) != 0,
                                .alt = (held & (modifier::alt | modifier::meta)) != 0});
  }
  return std::nullopt;
}

}  // namespace vt
