// The page's key events in the PC keyboard's terms: the named keys by the browser's key names, the
// character keys by the browser's names of their places, and what only a browser has: the Pause
// key, the keypad's decimal key as the point, and the keys left to the browser.
#include "hosts/web/web_keys.h"

#include <optional>

namespace hosts::web {

using console::NamedKey;
using Kind = KeyAction::Kind;

namespace {

struct NamedKeyName {
  std::string_view name;
  NamedKey key;
};

// The browser's names of the named keys.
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
    {"Enter", NamedKey::enter},
    {"Backspace", NamedKey::backspace},
    {"Tab", NamedKey::tab},
    {"Escape", NamedKey::esc},
};

// The browser's names of the places outside the letters and digits, by the character the US
// layout gives them unshifted.
constexpr std::pair<std::string_view, char> placeNames[] = {
    {"Minus", '-'},          {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'},      {"Quote", '\''}, {"Backquote", '`'},   {"Backslash", '\\'},
    {"IntlBackslash", '\\'}, {"Comma", ','},  {"Period", '.'},      {"Slash", '/'},
    {"Space", ' '},
};

// The control codes that are the browser's keys: Ctrl+V pastes (the paste arrives as typed keys)
// and Ctrl+P prints the screen.
constexpr Key paste = Key::character(22);
constexpr Key print = Key::character(16);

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

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The place of a character key: the character it types on the US layout unshifted, from the
// browser's name of the place ("KeyA", "Digit1", "Numpad1", "Minus"); without a name the browser
// knows, the character typed if it is one of the US keyboard's; 0 when there is none.
char usPlace(std::string_view code, char32_t character) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return lower(code[3]);
  }
  for (const std::string_view block : {"Digit", "Numpad"}) {
    if (code.size() == block.size() + 1 && code.starts_with(block) && code.back() >= '0' &&
        code.back() <= '9') {
      return code.back();
    }
  }
  for (const auto& [name, c] : placeNames) {
    if (code == name) return c;
  }
  return character < 0x80 ? lower(static_cast<char>(character)) : 0;
}

}  // namespace

KeyAction keyAction(const KeyEvent& event) {
  const bool ctrl = event.ctrl && !event.altGraph;
  const bool alt = event.alt && !event.altGraph;
  const std::string_view key = event.key;

  if (event.code == "Pause" || key == "Pause" || key == "Cancel") {
    return ctrl ? KeyAction{Kind::breakKey} : KeyAction{};
  }
  pc_keyboard::KeyEvent pc{.held = {.shift = event.shift, .ctrl = event.ctrl, .alt = event.alt},
                           .altGraph = event.altGraph};
  for (const NamedKeyName& named : namedKeys) {
    if (key == named.name) {
      pc.named = named.key;
      break;
    }
  }
  if (!pc.named) {
    const std::optional<char32_t> character = onlyCharacter(key);
    if (!character) return {};  // a modifier alone, a key the browser cannot name
    // The keypad's decimal key is the decimal point of a number, whatever character the layout
    // gives it (a comma on most of Europe's); with NumLock off it is Delete, named above.
    pc.character = event.code == "NumpadDecimal" && !ctrl && !alt ? U'.' : *character;
    pc.usPlace = usPlace(event.code, *character);
  }

  const KeyAction action = pc_keyboard::keyAction(pc);
  // Ctrl+C copies when text is selected; it is the break key otherwise.
  if (action.kind == Kind::breakKey && event.textSelected) return {Kind::leave};
  if (action.kind == Kind::type && ctrl && (action.keys[0] == paste || action.keys[0] == print)) {
    return {Kind::leave};
  }
  return action;
}

}  // namespace hosts::web
