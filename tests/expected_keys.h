// The keys the host tests expect, named by what they are (a named key with the modifiers held, Alt
// with a key by its US place); their codes are stated once, in tests/pc_keys_test.cpp.
#pragma once

#include "console/key.h"
#include "pc_keyboard/us_layout.h"

namespace expected {

using console::Key;
using console::Modifiers;
using console::NamedKey;

namespace held {
inline constexpr Modifiers shift{.shift = true};
inline constexpr Modifiers ctrl{.ctrl = true};
inline constexpr Modifiers alt{.alt = true};
}  // namespace held

inline Key pc(NamedKey key, Modifiers modifiers = {}) {
  return console::pcKey(key, modifiers);
}
inline Key altAt(char usPlace) {
  return Key::scan(pc_keyboard::altScanCode(usPlace).value());
}
inline constexpr Key nul = Key::scan(console::scan::ctrlAt);
inline Key c(int code) {
  return Key::character(static_cast<std::uint8_t>(code));
}

}  // namespace expected
