// A key as the keyboard delivers it: either a character code (1-255) or, for a key that has no
// character (function keys, cursor keys, Alt combinations), a PC keyboard scan code.
#pragma once

#include <cstdint>
#include <string>

namespace console {

struct Key {
  enum class Kind : std::uint8_t { character, scan };

  Kind kind = Kind::character;
  std::uint8_t code = 0;

  static constexpr Key character(std::uint8_t c) { return Key{Kind::character, c}; }
  static constexpr Key scan(std::uint8_t s) { return Key{Kind::scan, s}; }

  bool operator==(const Key&) const = default;

  // "A", "^M", "#200" for character codes; "F1", "Up", "scan 30" for scan codes: for test output.
  std::string name() const;
};

// Scan codes of the keys the program and its tests name.
namespace scan {
inline constexpr std::uint8_t f1 = 59;
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t f11 = 133;
inline constexpr std::uint8_t f12 = 134;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
}  // namespace scan

// Character codes the line editor acts on.
namespace code {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t esc = 27;
}  // namespace code

}  // namespace console
