// The sequence table: every form a key arrives in, from xterm, VTE, rxvt, the Linux console,
// tmux, GNU screen, PuTTY and st, mapped to one PC key with its modified codes.
#include "console/terminal/key_table.h"

namespace console::terminal {

namespace {

// The PC codes of one key, plain and with Shift, Ctrl or Alt held. When modifiers combine, Alt
// wins over Ctrl and Ctrl over Shift, as on the PC keyboard. A key that gives a character (the
// application keypad) has that character in every column.
struct Codes {
  std::uint8_t plain = 0;
  std::uint8_t shift = 0;
  std::uint8_t ctrl = 0;
  std::uint8_t alt = 0;
  bool character = false;
};

// F1..F10: plain 59..68, Shift 84..93, Ctrl 94..103, Alt 104..113.
constexpr Codes functionKey(int n) {
  return {static_cast<std::uint8_t>(58 + n), static_cast<std::uint8_t>(83 + n),
          static_cast<std::uint8_t>(93 + n), static_cast<std::uint8_t>(103 + n)};
}

constexpr Codes f1 = functionKey(1), f2 = functionKey(2), f3 = functionKey(3), f4 = functionKey(4),
                f5 = functionKey(5), f6 = functionKey(6), f7 = functionKey(7), f8 = functionKey(8),
                f9 = functionKey(9), f10 = functionKey(10);
constexpr Codes f11{133, 135, 137, 139};
constexpr Codes f12{134, 136, 138, 140};

// The grey keys: Shift leaves the code as it is.
constexpr Codes home{71, 71, 119, 151};
constexpr Codes up{72, 72, 141, 152};
constexpr Codes pageUp{73, 73, 132, 153};
constexpr Codes left{75, 75, 115, 155};
constexpr Codes right{77, 77, 116, 157};
constexpr Codes end{79, 79, 117, 159};
constexpr Codes down{80, 80, 145, 160};
constexpr Codes pageDown{81, 81, 118, 161};
constexpr Codes insert{82, 82, 146, 162};
constexpr Codes del{83, 83, 147, 163};

// Keypad 5 with NumLock off; it has no Alt code of its own.
constexpr Codes begin{76, 76, 143, 76};
// Shift+Tab, with Ctrl+Tab and Alt+Tab for the modified forms.
constexpr Codes backTab{15, 15, 148, 165};

constexpr Codes text(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  return {code, code, code, code, true};
}

struct Sequence {
  Introducer introducer;
  std::uint16_t number;  // the first parameter of a '~' sequence; 0 for a letter final
  char final;
  std::uint8_t implied;  // modifiers the form itself stands for (rxvt's shifted arrows)
  Codes codes;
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
// Deliberately absent, so swallowed as no key: `CSI I` and `CSI O` (focus reports), `CSI M` (an
// X10 mouse report or the Linux console's Macro key; mouse reports are never enabled), cursor
// position reports `CSI row;col R` with row > 1, and all private replies (`CSI ? ... c`).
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
    {csi, 0, 'Z', none, backTab},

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

}  // namespace

std::optional<Key> sequenceKey(Introducer introducer,
                               std::uint16_t number,
                               char final,
                               std::uint8_t modifiers) {
  for (const Sequence& s : sequences) {
    if (s.introducer != introducer || s.number != number || s.final != final) continue;
    const std::uint8_t held = modifiers | s.implied;
    const Codes& c = s.codes;
    if (c.character) return Key::character(c.plain);
    if (held & (modifier::alt | modifier::meta)) return Key::scan(c.alt);
    if (held & modifier::ctrl) return Key::scan(c.ctrl);
    if (held & modifier::shift) return Key::scan(c.shift);
    return Key::scan(c.plain);
  }
  return std::nullopt;
}

}  // namespace console::terminal
