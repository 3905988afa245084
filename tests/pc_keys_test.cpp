// The PC codes, each stated once: those of the named keys plain and with each modifier, those of
// Alt with the character keys by their US places, and the names that test output gives scan codes.
// The host tests name their expected keys by what they are and take the codes from these tables.
#include <gtest/gtest.h>

#include <optional>

#include "console/key.h"
#include "pc_keyboard/us_layout.h"

namespace {

using console::Key;
using console::Modifiers;
using console::NamedKey;

Key c(int code) {
  return Key::character(static_cast<std::uint8_t>(code));
}
Key s(int code) {
  return Key::scan(static_cast<std::uint8_t>(code));
}

TEST(PcKeys, NamedKeysPlainAndWithEachModifier) {
  struct Row {
    NamedKey key;
    const char* name;
    Key plain, shift, ctrl, alt;
  };
  const Row rows[] = {
      {NamedKey::f1, "F1", s(59), s(84), s(94), s(104)},
      {NamedKey::f2, "F2", s(60), s(85), s(95), s(105)},
      {NamedKey::f3, "F3", s(61), s(86), s(96), s(106)},
      {NamedKey::f4, "F4", s(62), s(87), s(97), s(107)},
      {NamedKey::f5, "F5", s(63), s(88), s(98), s(108)},
      {NamedKey::f6, "F6", s(64), s(89), s(99), s(109)},
      {NamedKey::f7, "F7", s(65), s(90), s(100), s(110)},
      {NamedKey::f8, "F8", s(66), s(91), s(101), s(111)},
      {NamedKey::f9, "F9", s(67), s(92), s(102), s(112)},
      {NamedKey::f10, "F10", s(68), s(93), s(103), s(113)},
      {NamedKey::f11, "F11", s(133), s(135), s(137), s(139)},
      {NamedKey::f12, "F12", s(134), s(136), s(138), s(140)},
      {NamedKey::home, "Home", s(71), s(71), s(119), s(151)},
      {NamedKey::up, "Up", s(72), s(72), s(141), s(152)},
      {NamedKey::pageUp, "PgUp", s(73), s(73), s(132), s(153)},
      {NamedKey::left, "Left", s(75), s(75), s(115), s(155)},
      {NamedKey::begin, "Begin", s(76), s(76), s(143), s(76)},
      {NamedKey::right, "Right", s(77), s(77), s(116), s(157)},
      {NamedKey::end, "End", s(79), s(79), s(117), s(159)},
      {NamedKey::down, "Down", s(80), s(80), s(145), s(160)},
      {NamedKey::pageDown, "PgDn", s(81), s(81), s(118), s(161)},
      {NamedKey::insert, "Insert", s(82), s(82), s(146), s(162)},
      {NamedKey::del, "Delete", s(83), s(83), s(147), s(163)},
      // Ctrl+Enter is the line feed and Ctrl+Backspace the DEL, as the PC types them.
      {NamedKey::enter, "Enter", c(13), c(13), c(10), s(28)},
      {NamedKey::backspace, "Backspace", c(8), c(8), c(127), s(14)},
      {NamedKey::tab, "Tab", c(9), s(15), s(148), s(165)},
      {NamedKey::esc, "Esc", c(27), c(27), c(27), s(1)},
  };
  ASSERT_EQ(std::size(rows), std::size(console::namedKeyCodes));
  for (const Row& row : rows) {
    EXPECT_EQ(console::codesOf(row.key).name, row.name);
    EXPECT_EQ(console::pcKey(row.key, {}), row.plain) << row.name;
    EXPECT_EQ(console::pcKey(row.key, {.shift = true}), row.shift) << row.name;
    EXPECT_EQ(console::pcKey(row.key, {.ctrl = true}), row.ctrl) << row.name;
    EXPECT_EQ(console::pcKey(row.key, {.alt = true}), row.alt) << row.name;
    // Alt wins over Ctrl and Ctrl over Shift.
    EXPECT_EQ(console::pcKey(row.key, {.shift = true, .ctrl = true}), row.ctrl) << row.name;
    EXPECT_EQ(console::pcKey(row.key, {.shift = true, .ctrl = true, .alt = true}), row.alt)
        << row.name;
  }
}

TEST(PcKeys, AltWithACharacterKeyByItsUsPlace) {
  struct Case {
    char place;
    std::optional<int> code;
  };
  const Case cases[] = {
      {'1', 120},
      {'9', 128},
      {'0', 129},
      {'-', 130},
      {'=', 131},
      {'q', 16},
      {'p', 25},
      {'[', 26},
      {']', 27},
      {'a', 30},
      {'l', 38},
      {';', 39},
      {'\'', 40},
      {'`', 41},
      {'\\', 43},
      {'z', 44},
      {'x', 45},
      {'m', 50},
      {',', 51},
      {'.', 52},
      {'/', 53},
      // Places are named unshifted; the blank has no Alt code (Alt+Space is Esc and the blank).
      {'A', std::nullopt},
      {'!', std::nullopt},
      {' ', std::nullopt},
      {0, std::nullopt},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(pc_keyboard::altScanCode(k.place), k.code) << "place " << int(k.place);
  }
}

TEST(PcKeys, NamesForTestOutput) {
  const std::pair<Key, const char*> cases[] = {
      {c('A'), "A"},        {c(13), "^M"},    {c(200), "#200"},    {s(59), "F1"},
      {s(68), "F10"},       {s(134), "F12"},  {s(141), "Ctrl+Up"}, {s(15), "Shift+Tab"},
      {s(28), "Alt+Enter"}, {s(76), "Begin"}, {s(1), "Alt+Esc"},   {s(30), "scan 30"},
  };
  for (const auto& [key, name] : cases) {
    EXPECT_EQ(key.name(), name);
  }
}

}  // namespace
