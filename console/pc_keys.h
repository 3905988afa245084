// The PC codes of the keys that have no character, with their Shift, Ctrl and Alt forms: one table
// for every host. A host finds which key was pressed in its own terms (the escape sequence a
// terminal sends, a browser's key name, a Windows virtual-key code) and takes the code here.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"

namespace console {

// clang-format off
enum class NamedKey : std::uint8_t {
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  home, up, pageUp, left, begin, right, end, down, pageDown, insert, del,
  backTab,  // Shift+Tab; Ctrl+Tab and Alt+Tab are its modified forms
};
// clang-format on

// The modifiers held with a key. When they combine, Alt wins over Ctrl and Ctrl over Shift, as
// on the PC keyboard.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The scan code of a named key with the modifiers held.
Key pcKey(NamedKey key, Modifiers held);

// Alt with Enter and with Backspace, which have characters of their own without it; and Ctrl+@
// (Ctrl+2, Ctrl+Space), the NUL, which the PC delivers as a scan code.
namespace scan {
inline constexpr std::uint8_t altEnter = 28;
inline constexpr std::uint8_t altBackspace = 14;
inline constexpr std::uint8_t ctrlAt = 3;
}  // namespace scan

// Alt with a character key: the scan code of the key's place on the US PC keyboard, named by the
// character it types there unshifted (a-z, 0-9 and the punctuation of the main block); none for
// any other character.
std::optional<std::uint8_t> altScanCode(char usCharacter);

}  // namespace console
