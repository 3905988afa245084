// The console's key events in the PC keyboard's terms: the named keys by their virtual-key codes
// (Wine gives Esc without its character), the character keys' places by theirs, and what only a
// console has: the character of Alt with a number on the keypad, which comes when Alt is let go,
// and Ctrl+Break. Ctrl+C comes as its control code while processed input is off, which the PC
// keyboard's mapping takes for the break key.
#include "hosts/windows/console_input.h"

#include <optional>

namespace hosts::windows {

using console::NamedKey;
using Kind = KeyAction::Kind;

namespace {

struct VirtualKeyName {
  WORD virtualKey;
  NamedKey key;
};

// The virtual-key codes of the named keys. VK_CLEAR is keypad 5 with NumLock off.
constexpr VirtualKeyName namedKeys[] = {
    {VK_F1, NamedKey::f1},          {VK_F2, NamedKey::f2},       {VK_F3, NamedKey::f3},
    {VK_F4, NamedKey::f4},          {VK_F5, NamedKey::f5},       {VK_F6, NamedKey::f6},
    {VK_F7, NamedKey::f7},          {VK_F8, NamedKey::f8},       {VK_F9, NamedKey::f9},
    {VK_F10, NamedKey::f10},        {VK_F11, NamedKey::f11},     {VK_F12, NamedKey::f12},
    {VK_HOME, NamedKey::home},      {VK_UP, NamedKey::up},       {VK_PRIOR, NamedKey::pageUp},
    {VK_LEFT, NamedKey::left},      {VK_CLEAR, NamedKey::begin}, {VK_RIGHT, NamedKey::right},
    {VK_END, NamedKey::end},        {VK_DOWN, NamedKey::down},   {VK_NEXT, NamedKey::pageDown},
    {VK_INSERT, NamedKey::insert},  {VK_DELETE, NamedKey::del},  {VK_RETURN, NamedKey::enter},
    {VK_BACK, NamedKey::backspace}, {VK_TAB, NamedKey::tab},     {VK_ESCAPE, NamedKey::esc},
};

// The virtual-key codes of the places outside the letters and digits, by the character the US
// layout gives them unshifted.
constexpr std::pair<WORD, char> placeKeys[] = {
    {VK_OEM_MINUS, '-'}, {VK_OEM_PLUS, '='},  {VK_OEM_4, '['},      {VK_OEM_6, ']'},
    {VK_OEM_1, ';'},     {VK_OEM_7, '\''},    {VK_OEM_3, '`'},      {VK_OEM_5, '\\'},
    {VK_OEM_102, '\\'},  {VK_OEM_COMMA, ','}, {VK_OEM_PERIOD, '.'}, {VK_OEM_2, '/'},
    {VK_SPACE, ' '},
};

// The place of a key of the main block: the character it types on the US layout unshifted; 0 for
// a key of the keypad or none of the main block.
char usPlace(WORD virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<char>(virtualKey - 'A' + 'a');
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<char>(virtualKey);
  for (const auto& [key, c] : placeKeys) {
    if (key == virtualKey) return c;
  }
  return 0;
}

std::optional<NamedKey> namedKey(WORD virtualKey) {
  for (const VirtualKeyName& named : namedKeys) {
    if (virtualKey == named.virtualKey) return named.key;
  }
  return std::nullopt;
}

}  // namespace

KeyAction keyAction(const KEY_EVENT_RECORD& event) {
  const DWORD state = event.dwControlKeyState;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const WORD virtualKey = event.wVirtualKeyCode;
  const WCHAR character = event.uChar.UnicodeChar;

  if (!event.bKeyDown) {
    // A character typed as Alt with its number on the keypad comes when Alt is let go (the key
    // mapping types only characters 1-255).
    if (virtualKey == VK_MENU) return pc_keyboard::keyAction({.character = character});
    return {};
  }
  if (virtualKey == VK_CANCEL) return {Kind::breakKey};  // Ctrl+Break
  // The digits of Alt's number on the keypad are no keys.
  if (alt && virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return {};

  pc_keyboard::KeyEvent pc{
      .named = namedKey(virtualKey),
      .usPlace = usPlace(virtualKey),
      .character = character,
      .held = {.shift = (state & SHIFT_PRESSED) != 0, .ctrl = ctrl, .alt = alt}};
  // The console cannot tell AltGr from Ctrl and Alt: a character key that gives a character with
  // both held is AltGr's.
  pc.altGraph = !pc.named && ctrl && alt && character != 0;
  const KeyAction action = pc_keyboard::keyAction(pc);
  // A console has no use for a key the program leaves.
  return action.kind == Kind::leave ? KeyAction{} : action;
}

}  // namespace hosts::windows
