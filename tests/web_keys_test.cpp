// The page's key events as the program's keys: what the browser says of a key (its key and code
// names, the modifiers) and what the page must do with it, through the one PC key table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/web/web_keys.h"

namespace {

using console::Key;
using hosts::web::KeyAction;
using hosts::web::KeyEvent;
using Kind = KeyAction::Kind;

struct Case {
  const char* what;
  KeyEvent event;
  Kind kind;
  std::vector<Key> keys;
};

KeyEvent plain(const char* key, const char* code = "") {
  return {.key = key, .code = code};
}
KeyEvent shift(const char* key, const char* code = "") {
  return {.key = key, .code = code, .shift = true};
}
KeyEvent ctrl(const char* key, const char* code = "") {
  return {.key = key, .code = code, .ctrl = true};
}
KeyEvent alt(const char* key, const char* code = "") {
  return {.key = key, .code = code, .alt = true};
}

Key c(int code) {
  return Key::character(static_cast<std::uint8_t>(code));
}
Key s(int code) {
  return Key::scan(static_cast<std::uint8_t>(code));
}

TEST(WebKeys, EventsGiveThePcKeysOfTheTerminal) {
  KeyEvent ctrlAlt = ctrl("a", "KeyA");
  ctrlAlt.alt = true;
  KeyEvent altGraph = ctrl("@", "KeyQ");  // AltGr+Q on a German layout: Ctrl and Alt are set too
  altGraph.alt = true;
  altGraph.altGraph = true;
  KeyEvent copy = ctrl("c", "KeyC");
  copy.textSelected = true;

  const Case cases[] = {
      {"a letter", plain("a", "KeyA"), Kind::type, {c('a')}},
      {"a shifted letter", shift("A", "KeyA"), Kind::type, {c('A')}},
      {"a character of the layout", plain("\xc3\xa9", "Digit2"), Kind::type, {c(233)}},
      {"a character beyond 255", plain("\xe2\x82\xac", "KeyE"), Kind::ignore, {}},
      {"a modifier alone", shift("Shift", "ShiftLeft"), Kind::ignore, {}},
      {"an unknown key", plain("Unidentified"), Kind::ignore, {}},
      {"Up", plain("ArrowUp"), Kind::type, {s(72)}},
      {"Shift+Up keeps the code", shift("ArrowUp"), Kind::type, {s(72)}},
      {"Ctrl+Up", ctrl("ArrowUp"), Kind::type, {s(141)}},
      {"Alt+Up", alt("ArrowUp"), Kind::type, {s(152)}},
      {"Alt wins over Ctrl",
       [] {
         KeyEvent e = ctrl("ArrowLeft");
         e.alt = true;
         return e;
       }(),
       Kind::type,
       {s(155)}},
      {"F1", plain("F1"), Kind::type, {s(59)}},
      {"Shift+F1", shift("F1"), Kind::type, {s(84)}},
      {"Ctrl+F10", ctrl("F10"), Kind::type, {s(103)}},
      {"Alt+F10", alt("F10"), Kind::type, {s(113)}},
      {"F11", plain("F11"), Kind::type, {s(133)}},
      {"Shift+F12", shift("F12"), Kind::type, {s(136)}},
      {"keypad 5 without NumLock", plain("Clear", "Numpad5"), Kind::type, {s(76)}},
      {"Alt+keypad 5 has no code of its own", alt("Clear", "Numpad5"), Kind::type, {s(76)}},
      {"Delete", plain("Delete"), Kind::type, {s(83)}},
      {"Enter", plain("Enter"), Kind::type, {c(13)}},
      {"Alt+Enter", alt("Enter"), Kind::type, {s(28)}},
      {"Backspace", plain("Backspace"), Kind::type, {c(8)}},
      {"Alt+Backspace", alt("Backspace"), Kind::type, {s(14)}},
      {"Tab", plain("Tab"), Kind::type, {c(9)}},
      {"Shift+Tab", shift("Tab"), Kind::type, {s(15)}},
      {"Ctrl+Tab", ctrl("Tab"), Kind::type, {s(148)}},
      {"Alt+Tab", alt("Tab"), Kind::type, {s(165)}},
      {"Esc", plain("Escape"), Kind::type, {c(27)}},
      {"Ctrl+A", ctrl("a", "KeyA"), Kind::type, {c(1)}},
      {"Ctrl+letter on another script", ctrl("\xd1\x84", "KeyA"), Kind::type, {c(1)}},
      {"Ctrl+C is the break key", ctrl("c", "KeyC"), Kind::breakKey, {}},
      {"Ctrl+C with text selected copies", copy, Kind::browser, {}},
      {"Ctrl+V pastes", ctrl("v", "KeyV"), Kind::browser, {}},
      {"Ctrl+P prints", ctrl("p", "KeyP"), Kind::browser, {}},
      {"Ctrl+Shift+P prints",
       [] {
         KeyEvent e = ctrl("P", "KeyP");
         e.shift = true;
         return e;
       }(),
       Kind::browser,
       {}},
      {"the keypad's decimal key types the point",
       plain(".", "NumpadDecimal"),
       Kind::type,
       {c('.')}},
      {"the keypad's decimal key where the layout gives it a comma",
       plain(",", "NumpadDecimal"),
       Kind::type,
       {c('.')}},
      {"the keypad's decimal key with NumLock off is Delete",
       plain("Delete", "NumpadDecimal"),
       Kind::type,
       {s(83)}},
      {"the main keyboard's comma stays a comma", plain(",", "Comma"), Kind::type, {c(',')}},
      {"Ctrl+[", ctrl("[", "BracketLeft"), Kind::type, {c(27)}},
      {"Ctrl+Space is the NUL", ctrl(" ", "Space"), Kind::type, {s(3)}},
      {"Ctrl+2 is the NUL", ctrl("2", "Digit2"), Kind::type, {s(3)}},
      {"Ctrl+?", ctrl("?", "Slash"), Kind::type, {c(127)}},
      {"Ctrl+plus zooms", ctrl("+", "Equal"), Kind::browser, {}},
      {"Ctrl+Alt with a character", ctrlAlt, Kind::ignore, {}},
      {"AltGr types the layout's character", altGraph, Kind::type, {c('@')}},
      {"Alt+X by its place", alt("x", "KeyX"), Kind::type, {s(45)}},
      {"Alt+letter on another layout, by its place",
       alt("\xc3\xb6", "Semicolon"),
       Kind::type,
       {s(39)}},
      {"Alt+1", alt("1", "Digit1"), Kind::type, {s(120)}},
      {"Alt+=", alt("=", "Equal"), Kind::type, {s(131)}},
      {"Alt+/", alt("/", "Slash"), Kind::type, {s(53)}},
      {"Alt+Space is Esc and the blank", alt(" ", "Space"), Kind::type, {c(27), c(' ')}},
      {"Alt with a key of no US place", alt("\xc3\xa9", ""), Kind::ignore, {}},
      {"Ctrl+Pause is the break key", ctrl("Pause", "Pause"), Kind::breakKey, {}},
      {"Ctrl+Break (Cancel) is the break key", ctrl("Cancel", "Pause"), Kind::breakKey, {}},
      {"Pause alone", plain("Pause", "Pause"), Kind::ignore, {}},
  };
  for (const Case& k : cases) {
    const KeyAction action = hosts::web::keyAction(k.event);
    EXPECT_EQ(action.kind, k.kind) << k.what;
    std::vector<Key> keys(action.keys.begin(), action.keys.begin() + action.count);
    std::string names;
    for (const Key& key : keys)
      names += key.name() + " ";
    EXPECT_EQ(keys, k.keys) << k.what << ": " << names;
  }
}

}  // namespace
