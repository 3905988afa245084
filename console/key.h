// A key as the keyboard delivers it: either a character code (1-255) or, for a key that has no
// character (function keys, cursor keys, Alt combinations), a PC keyboard scan code. Below it, the
// one table of the PC keyboard's named keys: each key's name and its codes plain and with Shift,
// Ctrl or Alt held, which every host takes its codes from and the names of the scan codes come
// from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

struct Key {
  enum class Kind : std::uint8_t { character, scan };

  Kind kind = Kind::character;
  std::uint8_t code = 0;

  static constexpr Key character(std::uint8_t c) { return Key{Kind::character, c}; }
  static constexpr Key scan(std::uint8_t s) { return Key{Kind::scan, s}; }

  bool operator==(const Key&) const = default;

  // "A", "^M", "#200" for character codes; "F1", "Ctrl+Up", "scan 30" for scan codes: for test
  // output.
  std::string name() const;
};

// The keys the hosts find by name (a terminal's escape sequence, a browser's key name, a Windows
// virtual-key code), in the order of the table below. `begin` is keypad 5 with NumLock off.
// clang-format off
enum class NamedKey : std::uint8_t {
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  home, up, pageUp, left, begin, right, end, down, pageDown, insert, del,
  enter, backspace, tab, esc,  // esc stays last: the table's length is checked against it
};
// clang-format on

struct NamedKeyCodes {
  NamedKey key;
  std::string_view name;
  Key plain;
  Key shift;
  Key ctrl;
  Key alt;
};

// The PC codes of the named keys. F1-F10 run 59-68 plain, 84-93 with Shift, 94-103 with Ctrl and
// 104-113 with Alt. The grey keys keep their code with Shift; keypad 5 has no Alt code of its own.
// Enter, Backspace, Tab and Esc type characters, Ctrl+Enter the line feed and Ctrl+Backspace the
// DEL, which the line editor takes for neither; their Alt forms, and Tab's other forms, are scan
// codes.
// clang-format off
inline constexpr NamedKeyCodes namedKeyCodes[] = {
  // key                name         plain                 Shift                 Ctrl                  Alt
  {NamedKey::f1,        "F1",        Key::scan(59),        Key::scan(84),        Key::scan(94),        Key::scan(104)},
  {NamedKey::f2,        "F2",        Key::scan(60),        Key::scan(85),        Key::scan(95),        Key::scan(105)},
  {NamedKey::f3,        "F3",        Key::scan(61),        Key::scan(86),        Key::scan(96),        Key::scan(106)},
  {NamedKey::f4,        "F4",        Key::scan(62),        Key::scan(87),        Key::scan(97),        Key::scan(107)},
  {NamedKey::f5,        "F5",        Key::scan(63),        Key::scan(88),        Key::scan(98),        Key::scan(108)},
  {NamedKey::f6,        "F6",        Key::scan(64),        Key::scan(89),        Key::scan(99),        Key::scan(109)},
  {NamedKey::f7,        "F7",        Key::scan(65),        Key::scan(90),        Key::scan(100),       Key::scan(110)},
  {NamedKey::f8,        "F8",        Key::scan(66),        Key::scan(91),        Key::scan(101),       Key::scan(111)},
  {NamedKey::f9,        "F9",        Key::scan(67),        Key::scan(92),        Key::scan(102),       Key::scan(112)},
  {NamedKey::f10,       "F10",       Key::scan(68),        Key::scan(93),        Key::scan(103),       Key::scan(113)},
  {NamedKey::f11,       "F11",       Key::scan(133),       Key::scan(135),       Key::scan(137),       Key::scan(139)},
  {NamedKey::f12,       "F12",       Key::scan(134),       Key::scan(136),       Key::scan(138),       Key::scan(140)},
  {NamedKey::home,      "Home",      Key::scan(71),        Key::scan(71),        Key::scan(119),       Key::scan(151)},
  {NamedKey::up,        "Up",        Key::scan(72),        Key::scan(72),        Key::scan(141),       Key::scan(152)},
  {NamedKey::pageUp,    "PgUp",      Key::scan(73),        Key::scan(73),        Key::scan(132),       Key::scan(153)},
  {NamedKey::left,      "Left",      Key::scan(75),        Key::scan(75),        Key::scan(115),       Key::scan(155)},
  {NamedKey::begin,     "Begin",     Key::scan(76),        Key::scan(76),        Key::scan(143),       Key::scan(76)},
  {NamedKey::right,     "Right",     Key::scan(77),        Key::scan(77),        Key::scan(116),       Key::scan(157)},
  {NamedKey::end,       "End",       Key::scan(79),        Key::scan(79),        Key::scan(117),       Key::scan(159)},
  {NamedKey::down,      "Down",      Key::scan(80),        Key::scan(80),        Key::scan(145),       Key::scan(160)},
  {NamedKey::pageDown,  "PgDn",      Key::scan(81),        Key::scan(81),        Key::scan(118),       Key::scan(161)},
  {NamedKey::insert,    "Insert",    Key::scan(82),        Key::scan(82),        Key::scan(146),       Key::scan(162)},
  {NamedKey::del,       "Delete",    Key::scan(83),        Key::scan(83),        Key::scan(147),       Key::scan(163)},
  {NamedKey::enter,     "Enter",     Key::character(13),   Key::character(13),   Key::character(10),   Key::scan(28)},
  {NamedKey::backspace, "Backspace", Key::character(8),    Key::character(8),    Key::character(127),  Key::scan(14)},
  {NamedKey::tab,       "Tab",       Key::character(9),    Key::scan(15),        Key::scan(148),       Key::scan(165)},
  {NamedKey::esc,       "Esc",       Key::character(27),   Key::character(27),   Key::character(27),   Key::scan(1)},
};
// clang-format on

constexpr bool rowsFollowTheKeys() {
  for (std::size_t i = 0; i < std::size(namedKeyCodes); ++i) {
    if (static_cast<std::size_t>(namedKeyCodes[i].key) != i) return false;
  }
  return std::size(namedKeyCodes) == static_cast<std::size_t>(NamedKey::esc) + 1;
}
static_assert(rowsFollowTheKeys(), "one row for each named key, in the order of NamedKey");

constexpr const NamedKeyCodes& codesOf(NamedKey key) {
  return namedKeyCodes[static_cast<std::size_t>(key)];
}

// The modifiers held with a key. When they combine, Alt wins over Ctrl and Ctrl over Shift, as
// on the PC keyboard.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The code of a named key with the modifiers held.
constexpr Key pcKey(NamedKey key, Modifiers held) {
  const NamedKeyCodes& c = codesOf(key);
  if (held.alt) return c.alt;
  if (held.ctrl) return c.ctrl;
  if (held.shift) return c.shift;
  return c.plain;
}

// Scan codes of the keys the program and its tests name, and Ctrl+@ (Ctrl+2, Ctrl+Space), the
// NUL, which the PC delivers as a scan code.
namespace scan {
inline constexpr std::uint8_t f1 = codesOf(NamedKey::f1).plain.code;
inline constexpr std::uint8_t f10 = codesOf(NamedKey::f10).plain.code;
inline constexpr std::uint8_t f11 = codesOf(NamedKey::f11).plain.code;
inline constexpr std::uint8_t f12 = codesOf(NamedKey::f12).plain.code;
inline constexpr std::uint8_t home = codesOf(NamedKey::home).plain.code;
inline constexpr std::uint8_t up = codesOf(NamedKey::up).plain.code;
inline constexpr std::uint8_t pageUp = codesOf(NamedKey::pageUp).plain.code;
inline constexpr std::uint8_t left = codesOf(NamedKey::left).plain.code;
inline constexpr std::uint8_t right = codesOf(NamedKey::right).plain.code;
inline constexpr std::uint8_t end = codesOf(NamedKey::end).plain.code;
inline constexpr std::uint8_t down = codesOf(NamedKey::down).plain.code;
inline constexpr std::uint8_t pageDown = codesOf(NamedKey::pageDown).plain.code;
inline constexpr std::uint8_t insert = codesOf(NamedKey::insert).plain.code;
inline constexpr std::uint8_t del = codesOf(NamedKey::del).plain.code;
inline constexpr std::uint8_t ctrlAt = 3;
}  // namespace scan

// Character codes the line editor acts on.
namespace code {
inline constexpr std::uint8_t backspace = codesOf(NamedKey::backspace).plain.code;
inline constexpr std::uint8_t enter = codesOf(NamedKey::enter).plain.code;
inline constexpr std::uint8_t esc = codesOf(NamedKey::esc).plain.code;
}  // namespace code

}  // namespace console
