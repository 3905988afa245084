// How the page's key events become the program's keys. The page hands over what the browser says
// of a key (its `key` and `code` names and the modifiers held) and is told what to do with it:
// nothing, type one or two keys, press the break key, or leave the event to the browser (copy with
// text selected, paste, print, zoom and the like). The browser's names are read here; what the key
// then means is the PC keyboard's one mapping (pc_keyboard/key_action.h).
#pragma once

#include <string_view>

#include "pc_keyboard/key_action.h"

namespace hosts::web {

using console::Key;
using pc_keyboard::KeyAction;

struct KeyEvent {
  std::string_view key;   // KeyboardEvent.key: the character typed, in UTF-8, or the key's name
  std::string_view code;  // KeyboardEvent.code: the key's place on the keyboard
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;      // AltGr held: Ctrl and Alt then only type the layout's character
  bool textSelected = false;  // text is selected in the page
};

KeyAction keyAction(const KeyEvent& event);

}  // namespace hosts::web
