// The one mapping of a PC-style key event to the program's keys.
#include "pc_keyboard/key_action.h"

#include <utility>

#include "pc_keyboard/us_layout.h"

namespace pc_keyboard {

using console::Key;
using Kind = KeyAction::Kind;

namespace {

constexpr KeyAction ignored{};
constexpr Key breakCharacter = Key::character(3);  // Ctrl+C

KeyAction type(Key key) {
  if (key == breakCharacter) return {Kind::breakKey};
  return {Kind::type, {key, Key{}}, 1};
}

// Ctrl with a character that is not a letter: the control code a terminal sends. Ctrl+Space and
// Ctrl+@ give the NUL, which the PC delivers as a scan code.
constexpr Key nul = Key::scan(console::scan::ctrlAt);
constexpr std::pair<char, Key> controlCodes[] = {
    {' ', nul},
    {'@', nul},
    {'2', nul},
    {'[', Key::character(27)},
    {'3', Key::character(27)},
    {'\\', Key::character(28)},
    {'4', Key::character(28)},
    {']', Key::character(29)},
    {'5', Key::character(29)},
    {'^', Key::character(30)},
    {'6', Key::character(30)},
    {'_', Key::character(31)},
    {'7', Key::character(31)},
    {'?', Key::character(127)},
    {'8', Key::character(127)},
};

// The lower-case letter of a character, 0 for any other.
char letterOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return 0;
}

KeyAction control(const KeyEvent& event) {
  // A key without a character stands for the character of its place (Ctrl+2, Ctrl+Space).
  const char32_t c =
      event.character != 0 ? event.character : static_cast<unsigned char>(event.usPlace);
  if (c == 0) return ignored;
  // A console gives Ctrl with a letter as its control code already.
  if (c < 32 || c == 127) return type(Key::character(static_cast<std::uint8_t>(c)));
  // A letter of another script is the letter of its place.
  char letter = letterOf(c);
  if (letter == 0) letter = letterOf(static_cast<unsigned char>(event.usPlace));
  if (letter != 0) return type(Key::character(static_cast<std::uint8_t>(letter - 'a' + 1)));
  for (const auto& [character, key] : controlCodes) {
    if (static_cast<unsigned char>(character) == c) return type(key);
  }
  return {Kind::leave};
}

KeyAction alt(const KeyEvent& event) {
  // Esc, then the blank, as a terminal sends Alt+Space.
  if (event.usPlace == ' ') {
    return {Kind::type, {Key::character(console::code::esc), Key::character(' ')}, 2};
  }
  const std::optional<std::uint8_t> scanCode = altScanCode(event.usPlace);
  return scanCode ? type(Key::scan(*scanCode)) : ignored;
}

}  // namespace

KeyAction keyAction(const KeyEvent& event) {
  console::Modifiers held = event.held;
  if (event.altGraph) {
    held.ctrl = false;
    held.alt = false;
  }
  if (event.named) return type(console::pcKey(*event.named, held));
  if (held.ctrl && held.alt) return ignored;
  if (held.alt) return alt(event);
  if (held.ctrl) return control(event);
  if (event.character >= 1 && event.character <= 255) {
    return type(Key::character(static_cast<std::uint8_t>(event.character)));
  }
  return ignored;
}

}  // namespace pc_keyboard
