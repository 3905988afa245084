// The page's key events as the program's keys: the named keys by the browser's names, Ctrl with a
// character as the control code a terminal sends, Alt with a character as the PC code of its place
// on the US keyboard, the keypad's decimal key as the point, and every other character as itself.
#include "hosts/web/web_keys.h"

#include <optional>

#include "console/pc_keys.h"

namespace hosts::web {

using console::Key;
using console::NamedKey;
using console::Modifiers;
using console::pcKey;
using console::altScanCode;
namespace scan = console::scan;
namespace code = console::code;
namespace {

struct NamedKeyName {
  std::string_view name;
  NamedKey key;
};

// The browser's names of the keys without a character.
constexpr NamedKeyName namedKeys[] = {
    {"F1", NamedKey::f1},
    {"F2", NamedKey::f2},
    {"F3", NamedKey::f3},
    {"F4", NamedKey::f4},
    {"F5", NamedKey::f5},
    {"F6", NamedKey::f6},
    {"F7", NamedKey::f7},
    {"F8", NamedKey::f8},
    {"F9", NamedKey::f9},
    {"F10", NamedKey::f10},
    {"F11", NamedKey::f11},
    {"F12", NamedKey::f12},
    {"Home", NamedKey::home},
    {"ArrowUp", NamedKey::up},
    {"PageUp", NamedKey::pageUp},
    {"ArrowLeft", NamedKey::left},
    {"Clear", NamedKey::begin},  // keypad 5 with NumLock off
    {"ArrowRight", NamedKey::right},
    {"End", NamedKey::end},
    {"ArrowDown", NamedKey::down},
    {"PageDown", NamedKey::pageDown},
    {"Insert", NamedKey::insert},
    {"Delete", NamedKey::del},
};

// The places of the keys outside the letters and digits, by the character the US layout gives
// them unshifted.
constexpr std::pair<std::string_view, char> physicalKeys[] = {
    {"Minus", '-'},          {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'},      {"Quote", '\''}, {"Backquote", '`'},   {"Backslash", '\\'},
    {"IntlBackslash", '\\'}, {"Comma", ','},  {"Period", '.'},      {"Slash", '/'},
    {"Space", ' '},
};

// Ctrl with a character that is not a letter: the control code a terminal sends. Ctrl+Space and
// Ctrl+@ give the NUL, which the PC delivers as a scan code.
constexpr Key nul = Key::scan(scan::ctrlAt);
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

KeyAction type(Key key) {
  return {KeyAction::Kind::type, {key, Key{}}, 1};
}

constexpr KeyAction ignored{};

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The one character of `key`, as its code point; none when it names a key or holds more than one
// character.
std::optional<char32_t> onlyCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(key[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (key.size() != length) return std::nullopt;
  if (length == 1) return lead;
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i)
    value = (value << 6) | (key[i] & 0x3F);
  return value;
}

// The letter of a letter key (code "KeyA" to "KeyZ"), lower case; 0 for any other key.
char letterKey(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return lower(code[3]);
  }
  return 0;
}

// The character the key at this place types on the US layout, unshifted; 0 when there is none.
char usCharacter(const KeyEvent& event, std::optional<char32_t> character) {
  if (const char letter = letterKey(event.code)) return letter;
  const std::string_view code = event.code;
  for (const std::string_view block : {"Digit", "Numpad"}) {
    if (code.size() == block.size() + 1 && code.starts_with(block) && code.back() >= '0' &&
        code.back() <= '9') {
      return code.back();
    }
  }
  for (const auto& [name, c] : physicalKeys) {
    if (code == name) return c;
  }
  return character && *character < 0x80 ? lower(static_cast<char>(*character)) : 0;
}

KeyAction control(const KeyEvent& event, char32_t character) {
  char letter = character < 0x80 ? lower(static_cast<char>(character)) : 0;
  if (letter < 'a' || letter > 'z') letter = letterKey(event.code);
  if (letter != 0) {
    const auto code = static_cast<std::uint8_t>(letter - 'a' + 1);
    if (code == 3)
      return {event.textSelected ? KeyAction::Kind::browser : KeyAction::Kind::breakKey};
    if (code == 22) return {KeyAction::Kind::browser};  // Ctrl+V: the paste arrives as typed keys
    if (code == 16) return {KeyAction::Kind::browser};  // Ctrl+P: the browser prints the screen
    return type(Key::character(code));
  }
  for (const auto& [c, key] : controlCodes) {
    if (static_cast<char32_t>(static_cast<unsigned char>(c)) == character) return type(key);
  }
  return {KeyAction::Kind::browser};
}

}  // namespace

KeyAction keyAction(const KeyEvent& event) {
  const bool ctrl = event.ctrl && !event.altGraph;
  const bool alt = event.alt && !event.altGraph;
  const std::string_view key = event.key;

  if (event.code == "Pause" || key == "Pause" || key == "Cancel") {
    return ctrl ? KeyAction{KeyAction::Kind::breakKey} : ignored;
  }
  const Modifiers held{.shift = event.shift, .ctrl = ctrl, .alt = alt};
  for (const NamedKeyName& named : namedKeys) {
    if (key == named.name) return type(pcKey(named.key, held));
  }
  if (key == "Enter") return type(alt ? Key::scan(scan::altEnter) : Key::character(code::enter));
  if (key == "Backspace") {
    return type(alt ? Key::scan(scan::altBackspace) : Key::character(code::backspace));
  }
  if (key == "Tab") {
    return type(alt || ctrl || event.shift ? pcKey(NamedKey::backTab, held) : Key::character(9));
  }
  if (key == "Escape") return type(Key::character(code::esc));

  const std::optional<char32_t> character = onlyCharacter(key);
  if (!character) return ignored;
  if (ctrl && alt) return ignored;
  // The keypad's decimal key is the decimal point of a number, whatever character the layout gives
  // it (a comma on most of Europe's); with NumLock off it is Delete, named above.
  if (event.code == "NumpadDecimal" && !ctrl && !alt) return type(Key::character('.'));
  if (ctrl) return control(event, *character);
  if (alt) {
    const char place = usCharacter(event, character);
    // Esc, then the blank, as a terminal sends Alt+Space.
    if (place == ' ')
      return {KeyAction::Kind::type, {Key::character(code::esc), Key::character(' ')}, 2};
    const std::optional<std::uint8_t> scanCode = altScanCode(place);
    return scanCode ? type(Key::scan(*scanCode)) : ignored;
  }
  if (*character >= 1 && *character <= 255)
    return type(Key::character(static_cast<std::uint8_t>(*character)));
  return ignored;
}

}  // namespace hosts::web
