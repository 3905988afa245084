// The console's key events as the program's keys: Enter, Backspace, Esc and Tab by their
// virtual-key codes (Wine gives Esc without its character), the named keys by theirs, Alt with a
// character key as the PC code of its place on the US keyboard, Ctrl+C and Ctrl+Break as the break
// key, and every other character as the console gives it (Ctrl with a letter is already its
// control code there).
#include "hosts/windows/console_input.h"

#include <optional>

#include "console/pc_keys.h"

namespace hosts::windows {

using console::altScanCode;
using console::Key;
using console::Modifiers;
using console::NamedKey;
using console::pcKey;
namespace scan = console::scan;
namespace code = console::code;
namespace {

struct VirtualKeyName {
  WORD virtualKey;
  NamedKey key;
};

// The virtual-key codes of the keys without a character. VK_CLEAR is keypad 5 with NumLock off.
constexpr VirtualKeyName namedKeys[] = {
    {VK_F1, NamedKey::f1},         {VK_F2, NamedKey::f2},       {VK_F3, NamedKey::f3},
    {VK_F4, NamedKey::f4},         {VK_F5, NamedKey::f5},       {VK_F6, NamedKey::f6},
    {VK_F7, NamedKey::f7},         {VK_F8, NamedKey::f8},       {VK_F9, NamedKey::f9},
    {VK_F10, NamedKey::f10},       {VK_F11, NamedKey::f11},     {VK_F12, NamedKey::f12},
    {VK_HOME, NamedKey::home},     {VK_UP, NamedKey::up},       {VK_PRIOR, NamedKey::pageUp},
    {VK_LEFT, NamedKey::left},     {VK_CLEAR, NamedKey::begin}, {VK_RIGHT, NamedKey::right},
    {VK_END, NamedKey::end},       {VK_DOWN, NamedKey::down},   {VK_NEXT, NamedKey::pageDown},
    {VK_INSERT, NamedKey::insert}, {VK_DELETE, NamedKey::del},
};

// The keys of the main block outside the letters and digits, by the character the US layout
// gives them unshifted.
constexpr std::pair<WORD, char> punctuationKeys[] = {
    {VK_OEM_MINUS, '-'}, {VK_OEM_PLUS, '='},  {VK_OEM_4, '['},      {VK_OEM_6, ']'},
    {VK_OEM_1, ';'},     {VK_OEM_7, '\''},    {VK_OEM_3, '`'},      {VK_OEM_5, '\\'},
    {VK_OEM_102, '\\'},  {VK_OEM_COMMA, ','}, {VK_OEM_PERIOD, '.'}, {VK_OEM_2, '/'},
    {VK_SPACE, ' '},
};

KeyAction type(Key key) {
  return {KeyAction::Kind::type, {key, Key{}}, 1};
}

constexpr KeyAction ignored{};
constexpr KeyAction breakKey{KeyAction::Kind::breakKey};

// The character the key at this place types on the US layout, unshifted; 0 for a key of the
// keypad or none of the main block.
char usCharacter(WORD virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<char>(virtualKey - 'A' + 'a');
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<char>(virtualKey);
  for (const auto& [key, c] : punctuationKeys) {
    if (key == virtualKey) return c;
  }
  return 0;
}

// The character of the event as a key: 1-255 (Latin-1 beyond 127, as the console's UTF-16 gives
// it); none beyond, and none for an event without one.
std::optional<Key> characterKey(WCHAR character) {
  if (character >= 1 && character <= 255)
    return Key::character(static_cast<std::uint8_t>(character));
  return std::nullopt;
}

}  // namespace

KeyAction keyAction(const KEY_EVENT_RECORD& event) {
  const DWORD state = event.dwControlKeyState;
  const bool shift = (state & SHIFT_PRESSED) != 0;
  bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const WORD virtualKey = event.wVirtualKeyCode;
  const WCHAR character = event.uChar.UnicodeChar;

  if (!event.bKeyDown) {
    // A character typed as Alt with its number on the keypad comes when Alt is let go.
    if (virtualKey == VK_MENU && character != 0) {
      if (const std::optional<Key> key = characterKey(character)) return type(*key);
    }
    return ignored;
  }
  // Ctrl+Break, and Ctrl+C, which comes as a key while processed input is off.
  if (virtualKey == VK_CANCEL || character == 3) return breakKey;

  const Modifiers held{.shift = shift, .ctrl = ctrl, .alt = alt};
  for (const VirtualKeyName& named : namedKeys) {
    if (virtualKey == named.virtualKey) return type(pcKey(named.key, held));
  }
  switch (virtualKey) {
    case VK_RETURN:
      return type(alt ? Key::scan(scan::altEnter) : Key::character(code::enter));
    case VK_BACK:
      return type(alt ? Key::scan(scan::altBackspace) : Key::character(code::backspace));
    case VK_TAB:
      return type(alt || ctrl || shift ? pcKey(NamedKey::backTab, held) : Key::character(9));
    case VK_ESCAPE:
      return type(Key::character(code::esc));
    default:
      break;
  }

  // AltGr is Ctrl and Alt together: with a character it types the layout's character.
  if (ctrl && alt) {
    if (character == 0) return ignored;
    ctrl = false;
    alt = false;
  }
  if (alt) {
    // A number typed on the keypad with Alt held makes a character, which comes with Alt's
    // release; its digits are no keys.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return ignored;
    const char place = usCharacter(virtualKey);
    // Esc, then the blank, as a terminal sends Alt+Space.
    if (place == ' ')
      return {KeyAction::Kind::type, {Key::character(code::esc), Key::character(' ')}, 2};
    const std::optional<std::uint8_t> scanCode = altScanCode(place);
    return scanCode ? type(Key::scan(*scanCode)) : ignored;
  }
  // Ctrl+@ (Ctrl+2, Ctrl+Space) has no character; the other Ctrl forms come as their control
  // codes.
  if (ctrl && character == 0 && (virtualKey == '2' || virtualKey == VK_SPACE)) {
    return type(Key::scan(scan::ctrlAt));
  }
  if (const std::optional<Key> key = characterKey(character)) return type(*key);
  return ignored;
}

}  // namespace hosts::windows
