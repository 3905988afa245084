// How the page's key events become the program's keys. The page hands over what the browser says
// of a key (its `key` and `code` names and the modifiers held) and is told what to do with it:
// nothing, type one or two keys, press the break key, or leave the event to the browser (copy with
// text selected, paste, print, zoom and the like). The keys without a character take their PC
// codes from the one table of console/pc_keys.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/key.h"

namespace hosts::web {

using console::Key;

struct KeyEvent {
  std::string_view key;   // KeyboardEvent.key: the character typed, in UTF-8, or the key's name
  std::string_view code;  // KeyboardEvent.code: the key's place on the keyboard
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;      // AltGr held: Ctrl and Alt then only type the layout's character
  bool textSelected = false;  // text is selected in the page
};

struct KeyAction {
  enum class Kind : std::uint8_t { ignore, type, breakKey, browser };
  Kind kind = Kind::ignore;
  std::array<Key, 2> keys{};  // for type: the keys in order, `count` of them
  int count = 0;
};

KeyAction keyAction(const KeyEvent& event);

}  // namespace hosts::web
