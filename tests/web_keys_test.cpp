// The page's key events as the program's keys: what the browser says of a key (its key and code
// names, the modifiers) and what the page must do with it, through the one PC key mapping.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "console/line_input.h"
#include "hosts/web/web_keys.h"
#include "tests/expected_keys.h"
#include "tests/screen_dump.h"

namespace {

using console::Key;
using console::NamedKey;
using expected::altAt;
using expected::c;
using expected::nul;
using expected::pc;
namespace held = expected::held;
using hosts::web::KeyAction;
using hosts::web::KeyEvent;
using Kind = KeyAction::Kind;

// One row of the table: an event and the action it must give. Rows whose kind is ignore, leave or
// breakKey have an empty key list, and the list is compared for them too, so such an action
// carrying a key would fail.
struct Case {
  const char* what;
  KeyEvent event;
  Kind kind;
  // The exact keys in the order they are typed. One event may give two, as Alt+Space does: Esc,
  // then the blank.
  std::vector<Key> keys;
};

// The code may be left out for keys that the browser's key name alone settles, such as ArrowUp or
// F1. Rows decided by the key's place, such as Alt with a letter, have to pass it.
KeyEvent plain(const char* key, const char* code = "") {
  return {.key = key, .code = code};
}
// Only the flag is set here; the caller passes the key as the browser reports it with Shift held,
// so "A" and not "a".
KeyEvent shift(const char* key, const char* code = "") {
  return {.key = key, .code = code, .shift = true};
}
// Each of these helpers sets a single modifier; an event with two is built by setting the other on
// the result.
KeyEvent ctrl(const char* key, const char* code = "") {
  return {.key = key, .code = code, .ctrl = true};
}
KeyEvent alt(const char* key, const char* code = "") {
  return {.key = key, .code = code, .alt = true};
}

TEST(WebKeys, EventsGiveThePcKeysOfTheTerminal) {
  // Ctrl+A alone types 1, but with Alt held as well, and no AltGr, the event must type nothing.
  KeyEvent ctrlAlt = ctrl("a", "KeyA");
  ctrlAlt.alt = true;
  KeyEvent altGraph = ctrl("@", "KeyQ");  // AltGr+Q on a German layout: Ctrl and Alt are set too
  altGraph.alt = true;
  // This flag tells the event from ctrlAlt above: both have Ctrl and Alt set, yet this one must
  // type its '@' and the other is ignored.
  altGraph.altGraph = true;
  KeyEvent copy = ctrl("c", "KeyC");
  // With text selected the same Ctrl+C must be left to the browser, which copies, instead of being
  // the break key.
  copy.textSelected = true;

  // Keys outside ASCII are written as UTF-8 bytes: C3 A9 is 3 x 64 + 41 = 233, which fits one
  // character and is typed, while E2 82 AC is 8364 and is ignored. A Ctrl character is its code
  // less 64, so '[' (91) gives 27.
  const Case cases[] = {
      {"a letter", plain("a", "KeyA"), Kind::type, {c('a')}},
      {"a shifted letter", shift("A", "KeyA"), Kind::type, {c('A')}},
      {"a character of the layout", plain("\xc3\xa9", "Digit2"), Kind::type, {c(233)}},
      {"a character beyond 255", plain("\xe2\x82\xac", "KeyE"), Kind::ignore, {}},
      {"a modifier alone", shift("Shift", "ShiftLeft"), Kind::ignore, {}},
      {"an unknown key", plain("Unidentified"), Kind::ignore, {}},
      {"Up", plain("ArrowUp"), Kind::type, {pc(NamedKey::up)}},
      {"Shift+Up keeps the code", shift("ArrowUp"), Kind::type, {pc(NamedKey::up, held::shift)}},
      {"Ctrl+Up", ctrl("ArrowUp"), Kind::type, {pc(NamedKey::up, held::ctrl)}},
      {"Alt+Up", alt("ArrowUp"), Kind::type, {pc(NamedKey::up, held::alt)}},
      {"Alt wins over Ctrl",
       [] {
         // On a named key Ctrl and Alt together are not ignored as they are with a character: the
         // key is typed with Alt alone as its modifier.
         KeyEvent e = ctrl("ArrowLeft");
         e.alt = true;
         return e;
       }(),
       Kind::type,
       {pc(NamedKey::left, held::alt)}},
      {"F1", plain("F1"), Kind::type, {pc(NamedKey::f1)}},
      {"Shift+F1", shift("F1"), Kind::type, {pc(NamedKey::f1, held::shift)}},
      {"Ctrl+F10", ctrl("F10"), Kind::type, {pc(NamedKey::f10, held::ctrl)}},
      {"Alt+F10", alt("F10"), Kind::type, {pc(NamedKey::f10, held::alt)}},
      {"F11", plain("F11"), Kind::type, {pc(NamedKey::f11)}},
      {"Shift+F12", shift("F12"), Kind::type, {pc(NamedKey::f12, held::shift)}},
      {"keypad 5 without NumLock", plain("Clear", "Numpad5"), Kind::type, {pc(NamedKey::begin)}},
      {"Alt+keypad 5 has no code of its own",
       alt("Clear", "Numpad5"),
       Kind::type,
       {pc(NamedKey::begin, held::alt)}},
      {"Delete", plain("Delete"), Kind::type, {pc(NamedKey::del)}},
      {"Enter", plain("Enter"), Kind::type, {pc(NamedKey::enter)}},
      {"Shift+Enter", shift("Enter"), Kind::type, {pc(NamedKey::enter, held::shift)}},
      {"Ctrl+Enter", ctrl("Enter"), Kind::type, {pc(NamedKey::enter, held::ctrl)}},
      {"Alt+Enter", alt("Enter"), Kind::type, {pc(NamedKey::enter, held::alt)}},
      {"Backspace", plain("Backspace"), Kind::type, {pc(NamedKey::backspace)}},
      {"Ctrl+Backspace", ctrl("Backspace"), Kind::type, {pc(NamedKey::backspace, held::ctrl)}},
      {"Alt+Backspace", alt("Backspace"), Kind::type, {pc(NamedKey::backspace, held::alt)}},
      {"Tab", plain("Tab"), Kind::type, {pc(NamedKey::tab)}},
      {"Shift+Tab", shift("Tab"), Kind::type, {pc(NamedKey::tab, held::shift)}},
      {"Ctrl+Tab", ctrl("Tab"), Kind::type, {pc(NamedKey::tab, held::ctrl)}},
      {"Alt+Tab", alt("Tab"), Kind::type, {pc(NamedKey::tab, held::alt)}},
      {"Esc", plain("Escape"), Kind::type, {pc(NamedKey::esc)}},
      {"Alt+Esc", alt("Escape"), Kind::type, {pc(NamedKey::esc, held::alt)}},
      {"Ctrl+A", ctrl("a", "KeyA"), Kind::type, {c(1)}},
      {"Ctrl+letter on another script", ctrl("\xd1\x84", "KeyA"), Kind::type, {c(1)}},
      {"Ctrl+C is the break key", ctrl("c", "KeyC"), Kind::breakKey, {}},
      {"Ctrl+C with text selected copies", copy, Kind::leave, {}},
      {"Ctrl+V pastes", ctrl("v", "KeyV"), Kind::leave, {}},
      {"Ctrl+P prints", ctrl("p", "KeyP"), Kind::leave, {}},
      {"Ctrl+Shift+P prints",
       [] {
         // Shift makes the key arrive as "P", so this row fails if the print shortcut is matched
         // by the small letter only.
         KeyEvent e = ctrl("P", "KeyP");
         e.shift = true;
         return e;
       }(),
       Kind::leave,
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
       {pc(NamedKey::del)}},
      {"the main keyboard's comma stays a comma", plain(",", "Comma"), Kind::type, {c(',')}},
      {"Ctrl+[", ctrl("[", "BracketLeft"), Kind::type, {c(27)}},
      {"Ctrl+Space is the NUL", ctrl(" ", "Space"), Kind::type, {nul}},
      {"Ctrl+2 is the NUL", ctrl("2", "Digit2"), Kind::type, {nul}},
      {"Ctrl+?", ctrl("?", "Slash"), Kind::type, {c(127)}},
      {"Ctrl+plus zooms", ctrl("+", "Equal"), Kind::leave, {}},
      {"Ctrl+Alt with a character", ctrlAlt, Kind::ignore, {}},
      {"AltGr types the layout's character", altGraph, Kind::type, {c('@')}},
      {"Alt+X by its place", alt("x", "KeyX"), Kind::type, {altAt('x')}},
      {"Alt+letter on another layout, by its place",
       alt("\xc3\xb6", "Semicolon"),
       Kind::type,
       {altAt(';')}},
      {"Alt+1", alt("1", "Digit1"), Kind::type, {altAt('1')}},
      {"Alt+=", alt("=", "Equal"), Kind::type, {altAt('=')}},
      {"Alt+/", alt("/", "Slash"), Kind::type, {altAt('/')}},
      {"Alt+Space is Esc and the blank",
       alt(" ", "Space"),
       Kind::type,
       {pc(NamedKey::esc), c(' ')}},
      {"Alt with a key of no US place", alt("\xc3\xa9", ""), Kind::ignore, {}},
      {"Ctrl+Pause is the break key", ctrl("Pause", "Pause"), Kind::breakKey, {}},
      {"Ctrl+Break (Cancel) is the break key", ctrl("Cancel", "Pause"), Kind::breakKey, {}},
      {"Pause alone", plain("Pause", "Pause"), Kind::ignore, {}},
  };
  // The checks are EXPECT, not ASSERT, so one failing row does not hide those after it.
  for (const Case& k : cases) {
    const KeyAction action = hosts::web::keyAction(k.event);
    EXPECT_EQ(action.kind, k.kind) << k.what;
    // Only the first count entries belong to the action. The span points into action, so action
    // has to outlive it, and count must not exceed the size of keys.
    const std::span<const Key> typed = std::span(action.keys).first(action.count);
    // Copied to a vector because std::span has no == to compare with the expected list.
    std::vector<Key> keys(typed.begin(), typed.end());
    std::string names;
    for (const Key& key : keys)
      names += key.name() + " ";
    EXPECT_EQ(keys, k.keys) << k.what << ": " << names;
  }
}

// Ctrl+Enter and Ctrl+Backspace type the line feed and the DEL, which an entry ignores: it keeps
// what was typed and goes on to the Enter.
TEST(WebKeys, CtrlEnterAndCtrlBackspaceAreIgnoredInAnEntry) {
  console::Script script;
  // The two Ctrl keys stand between b and c so that a wrong effect shows in the line: a
  // Ctrl+Backspace that erased would leave "ac", and a Ctrl+Enter that ended the entry would leave
  // "ab".
  for (const KeyEvent& event : {plain("a", "KeyA"), plain("b", "KeyB"), ctrl("Backspace"),
                                ctrl("Enter"), plain("c", "KeyC"), plain("Enter")}) {
    const KeyAction action = hosts::web::keyAction(event);
    // Stops at the first event that is not typed, since the script would lack its key and the
    // entry read below would fail for a less obvious reason.
    ASSERT_EQ(action.kind, Kind::type) << event.key;
    for (std::size_t i = 0; i < action.count; ++i)
      script.key(action.keys[i]);
  }
  expected::expectEntryReads(script, "abc");
}

}  // namespace
