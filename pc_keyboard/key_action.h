// What a key event of a PC-style keyboard means to the program, for every host that is told of its
// keys that way (the web page, the Windows console). The host says which key it was (a named key,
// or a character key by its place on the US keyboard), the character the layout gave and the
// modifiers held, and is told what to do: nothing, type one or two keys, press the break key, or
// leave the event to the host's surroundings. The codes come from the PC key table
// (console/key.h) and the US layout (us_layout.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/key.h"

namespace pc_keyboard {

struct KeyEvent {
  std::optional<console::NamedKey> named{};  // the key, when it is one of the named keys
  char usPlace = 0;        // else the character its place types on the US layout unshifted, or 0
  char32_t character = 0;  // the character the layout gave, as its code point; 0 for none
  console::Modifiers held{};
  bool altGraph = false;  // AltGr held: Ctrl and Alt then only type the layout's character
};

struct KeyAction {
  // `leave`: no key of the program's; the host may have it (a browser zooms on Ctrl+plus), a
  // console ignores it.
  enum class Kind : std::uint8_t { ignore, type, breakKey, leave };
  Kind kind = Kind::ignore;
  std::array<console::Key, 2> keys{};  // for type: the keys in order, `count` of them
  std::size_t count = 0;
};

// Named keys by the PC key table with the modifiers held; Ctrl with a character as the control
// code a terminal sends (Ctrl+C the break key); Alt with a character key as the code of its place
// on the US keyboard, Alt+Space as Esc and the blank; Ctrl and Alt together (not AltGr) with a
// character as nothing; every other character 1-255 as itself.
KeyAction keyAction(const KeyEvent& event);

}  // namespace pc_keyboard
