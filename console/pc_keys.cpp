// The PC code table of the named keys and the Alt codes of the character keys.
#include "console/pc_keys.h"

#include <array>
#include <string_view>

namespace console {
namespace {

struct Codes {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// F1..F10: plain 59..68, Shift 84..93, Ctrl 94..103, Alt 104..113.
constexpr Codes functionKey(int n) {
  return {static_cast<std::uint8_t>(58 + n), static_cast<std::uint8_t>(83 + n),
          static_cast<std::uint8_t>(93 + n), static_cast<std::uint8_t>(103 + n)};
}

// In the order of NamedKey. The grey keys keep their code with Shift; keypad 5 with NumLock off
// (begin) has no Alt code of its own.
constexpr std::array<Codes, 24> codes = {{
    functionKey(1),       functionKey(2),  functionKey(3),       functionKey(4),
    functionKey(5),       functionKey(6),  functionKey(7),       functionKey(8),
    functionKey(9),       functionKey(10), {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},                                         // F12
    {71, 71, 119, 151},                                           // Home
    {72, 72, 141, 152},                                           // Up
    {73, 73, 132, 153},                                           // PgUp
    {75, 75, 115, 155},                                           // Left
    {76, 76, 143, 76},                                            // keypad 5
    {77, 77, 116, 157},                                           // Right
    {79, 79, 117, 159},                                           // End
    {80, 80, 145, 160},                                           // Down
    {81, 81, 118, 161},                                           // PgDn
    {82, 82, 146, 162},                                           // Insert
    {83, 83, 147, 163},                                           // Delete
    {15, 15, 148, 165},                                           // Shift+Tab
}};
static_assert(codes.size() == static_cast<std::size_t>(NamedKey::backTab) + 1);

// The rows of the US PC keyboard's main block, each with the Alt code of its first key: the key's
// own scan code, apart from the digit row, whose Alt codes are 120..131.
struct KeyRow {
  std::string_view keys;
  std::uint8_t first;
};
constexpr KeyRow keyRows[] = {{"1234567890-=", 120},
                              {"qwertyuiop[]", 16},
                              {"asdfghjkl;'`", 30},
                              {"\\zxcvbnm,./", 43}};

}  // namespace

Key pcKey(NamedKey key, Modifiers held) {
  const Codes& c = codes[static_cast<std::size_t>(key)];
  if (held.alt) return Key::scan(c.alt);
  if (held.ctrl) return Key::scan(c.ctrl);
  if (held.shift) return Key::scan(c.shift);
  return Key::scan(c.plain);
}

std::optional<std::uint8_t> altScanCode(char usCharacter) {
  for (const KeyRow& row : keyRows) {
    const std::size_t place = row.keys.find(usCharacter);
    if (place != std::string_view::npos) return static_cast<std::uint8_t>(row.first + place);
  }
  return std::nullopt;
}

}  // namespace console
