// The keys the host tests expect, named by what they are (a named key with the modifiers held, Alt
// with a key by its US place); their codes are stated once, in tests/pc_keys_test.cpp.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key.h"
#include "console/line_input.h"
#include "pc_keyboard/us_layout.h"
#include "tests/screen_dump.h"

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

// Keys as a line of text for a comparison: Enter as {Enter}, Tab as {Tab}, a printable character
// as itself, any other key by its name in braces.
inline std::string keysText(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& key : keys) {
    if (key == Key::character(console::code::enter)) {
      out += "{Enter}";
    } else if (key == Key::character('\t')) {
      out += "{Tab}";
    } else if (key.kind == Key::Kind::character && key.code >= 32 && key.code <= 126) {
      out += static_cast<char>(key.code);
    } else {
      out += "{" + key.name() + "}";
    }
  }
  return out;
}

// The keys of `script` typed into one entry leave it holding `typed` and its row showing it, with
// no key left over: for the keys a host says an entry ignores.
inline void expectEntryReads(const console::Script& script, const std::string& typed) {
  std::string entry;
  const testing_support::ScriptedRun run = testing_support::runScripted(
      script, [&](console::Console& cons) { entry = console::readText(cons, "? ", false); });
  EXPECT_EQ(entry, typed);
  EXPECT_EQ(testing_support::rowText(run.screen, 1), "? " + typed);
  EXPECT_EQ(run.keysLeft, 0u);
}

}  // namespace expected
