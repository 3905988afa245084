// The Windows console's key events as the program's keys: the virtual-key code, the character
// and the modifiers of each event, as conhost and Wine give them, and what the host must do with
// it, through the one PC key mapping. Built for Windows only and run under Wine.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "console/line_input.h"
#include "hosts/windows/console_input.h"
#include "tests/expected_keys.h"
#include "tests/screen_dump.h"

namespace {

using console::Key;
using console::NamedKey;
using expected::altAt;
using expected::c;
using expected::nul;
using expected::pc;
using hosts::windows::KeyAction;
namespace held = expected::held;
using Kind = KeyAction::Kind;

// Short names for the console's control-key bits, so that a row of the table can join them with |,
// as in ctrl | alt. Ctrl and Alt are the left-hand keys here; the row for the right Ctrl passes
// RIGHT_CTRL_PRESSED itself and expects the same held::ctrl.
constexpr DWORD shift = SHIFT_PRESSED;
constexpr DWORD ctrl = LEFT_CTRL_PRESSED;
constexpr DWORD alt = LEFT_ALT_PRESSED;
// Windows reports AltGr as the right Alt together with the left Ctrl, so this differs from ctrl |
// alt only in the side of the Alt. Rows rely on that: Q with altGr and '@' must type the '@',
// while Left with ctrl | alt must come out as Alt+Left.
constexpr DWORD altGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// Builds a key press from the three values the rows vary. The braces zero the rest of the record,
// so the scan code is 0 in every event and no expected result can depend on it. A character of 0
// means that the key gives none, as with the arrows.
KEY_EVENT_RECORD down(WORD virtualKey, WCHAR character, DWORD state = 0) {
  KEY_EVENT_RECORD e{};
  e.bKeyDown = TRUE;
  // One press for each event, to match the expected lists, which hold the keys of a single press.
  e.wRepeatCount = 1;
  e.wVirtualKeyCode = virtualKey;
  e.uChar.UnicodeChar = character;
  e.dwControlKeyState = state;
  return e;
}

// The same record as a press, with only the key-down flag cleared. Letting a key go normally gives
// nothing, as the row for 'A' expects; the exception in the table is VK_MENU let go with a
// character, which must type that character.
KEY_EVENT_RECORD up(WORD virtualKey, WCHAR character, DWORD state = 0) {
  KEY_EVENT_RECORD e = down(virtualKey, character, state);
  e.bKeyDown = FALSE;
  return e;
}

// One event and the whole answer expected for it: the kind of action and the keys it carries.
struct Case {
  const char* what;
  KEY_EVENT_RECORD event;
  Kind kind;
  // In the order they are typed, and empty for the kinds ignore and breakKey. Alt+Space is the row
  // with two keys, Esc and then the blank.
  std::vector<Key> keys;
};

TEST(WindowsKeys, EventsGiveThePcKeysOfTheTerminal) {
  // Many rows differ from a neighbour in one value, which shows what decides the result. Ctrl+2
  // with character 0 is the NUL, but Ctrl+1 with character 0 is ignored. Character 3 with Ctrl is
  // the break key even on the key 'J'. Character 8 on 'H' with Ctrl is a plain Backspace, while
  // VK_BACK with 0x7F and Ctrl keeps the Ctrl. 0xE9 is typed as 233, but 0x20AC, which is 8364, is
  // ignored.
  const Case cases[] = {
      {"a letter", down('A', L'a'), Kind::type, {c('a')}},
      {"a shifted letter", down('A', L'A', shift), Kind::type, {c('A')}},
      {"a digit on the keypad", down(VK_NUMPAD7, L'7'), Kind::type, {c('7')}},
      {"a character of the layout", down('2', L'\u00e9'), Kind::type, {c(233)}},
      {"a character beyond 255", down('E', L'\u20ac', altGr), Kind::ignore, {}},
      {"a modifier alone", down(VK_SHIFT, 0, shift), Kind::ignore, {}},
      {"a key let go", up('A', L'a'), Kind::ignore, {}},
      {"a key Wine does not know", down(0, 0), Kind::ignore, {}},
      {"Up", down(VK_UP, 0), Kind::type, {pc(NamedKey::up)}},
      {"Shift+Up keeps the code",
       down(VK_UP, 0, shift),
       Kind::type,
       {pc(NamedKey::up, held::shift)}},
      {"Ctrl+Up", down(VK_UP, 0, ctrl), Kind::type, {pc(NamedKey::up, held::ctrl)}},
      {"Alt+Up", down(VK_UP, 0, alt), Kind::type, {pc(NamedKey::up, held::alt)}},
      {"the right Ctrl",
       down(VK_LEFT, 0, RIGHT_CTRL_PRESSED),
       Kind::type,
       {pc(NamedKey::left, held::ctrl)}},
      {"Alt wins over Ctrl",
       down(VK_LEFT, 0, ctrl | alt),
       Kind::type,
       {pc(NamedKey::left, held::alt)}},
      {"F1", down(VK_F1, 0), Kind::type, {pc(NamedKey::f1)}},
      {"Shift+F1", down(VK_F1, 0, shift), Kind::type, {pc(NamedKey::f1, held::shift)}},
      {"Ctrl+F10", down(VK_F10, 0, ctrl), Kind::type, {pc(NamedKey::f10, held::ctrl)}},
      {"Alt+F10", down(VK_F10, 0, alt), Kind::type, {pc(NamedKey::f10, held::alt)}},
      {"F11", down(VK_F11, 0), Kind::type, {pc(NamedKey::f11)}},
      {"Shift+F12", down(VK_F12, 0, shift), Kind::type, {pc(NamedKey::f12, held::shift)}},
      {"Home", down(VK_HOME, 0), Kind::type, {pc(NamedKey::home)}},
      {"End", down(VK_END, 0, ENHANCED_KEY), Kind::type, {pc(NamedKey::end)}},
      {"PgUp", down(VK_PRIOR, 0), Kind::type, {pc(NamedKey::pageUp)}},
      {"PgDn", down(VK_NEXT, 0), Kind::type, {pc(NamedKey::pageDown)}},
      {"Insert", down(VK_INSERT, 0), Kind::type, {pc(NamedKey::insert)}},
      {"Delete", down(VK_DELETE, 0), Kind::type, {pc(NamedKey::del)}},
      {"keypad 5 without NumLock", down(VK_CLEAR, 0), Kind::type, {pc(NamedKey::begin)}},
      {"Enter", down(VK_RETURN, L'\r'), Kind::type, {pc(NamedKey::enter)}},
      // Under Wine also a terminal's Ctrl+J.
      {"Ctrl+Enter, which gives a line feed",
       down(VK_RETURN, L'\n', ctrl),
       Kind::type,
       {pc(NamedKey::enter, held::ctrl)}},
      {"Alt+Enter", down(VK_RETURN, L'\r', alt), Kind::type, {pc(NamedKey::enter, held::alt)}},
      {"Backspace", down(VK_BACK, L'\b'), Kind::type, {pc(NamedKey::backspace)}},
      // Wine's console on a terminal reads the byte 8 as Ctrl+H.
      {"Ctrl+H is Backspace", down('H', L'\b', ctrl), Kind::type, {pc(NamedKey::backspace)}},
      {"Ctrl+Backspace, which gives DEL",
       down(VK_BACK, 0x7F, ctrl),
       Kind::type,
       {pc(NamedKey::backspace, held::ctrl)}},
      {"Alt+Backspace",
       down(VK_BACK, L'\b', alt),
       Kind::type,
       {pc(NamedKey::backspace, held::alt)}},
      // Wine's console on a terminal reads ESC DEL as Ctrl+Alt+Backspace.
      {"Alt+Backspace from a terminal under Wine",
       down(VK_BACK, 0x7F, ctrl | alt),
       Kind::type,
       {pc(NamedKey::backspace, held::alt)}},
      {"Tab", down(VK_TAB, L'\t'), Kind::type, {pc(NamedKey::tab)}},
      {"Shift+Tab", down(VK_TAB, L'\t', shift), Kind::type, {pc(NamedKey::tab, held::shift)}},
      {"Ctrl+Tab", down(VK_TAB, 0, ctrl), Kind::type, {pc(NamedKey::tab, held::ctrl)}},
      {"Alt+Tab", down(VK_TAB, L'\t', alt), Kind::type, {pc(NamedKey::tab, held::alt)}},
      {"Esc", down(VK_ESCAPE, 0x1B), Kind::type, {pc(NamedKey::esc)}},
      {"Alt+Esc", down(VK_ESCAPE, 0x1B, alt), Kind::type, {pc(NamedKey::esc, held::alt)}},
      {"Esc under Wine, without its character",
       down(VK_ESCAPE, 0),
       Kind::type,
       {pc(NamedKey::esc)}},
      {"Ctrl+A", down('A', 1, ctrl), Kind::type, {c(1)}},
      {"Ctrl+Z is an ordinary key", down('Z', 26, ctrl), Kind::type, {c(26)}},
      {"Ctrl+\\ is an ordinary key", down(VK_OEM_5, 28, ctrl), Kind::type, {c(28)}},
      {"Ctrl+[", down(VK_OEM_4, 27, ctrl), Kind::type, {c(27)}},
      {"Ctrl+C is the break key", down('C', 3, ctrl), Kind::breakKey, {}},
      {"Ctrl+C on a layout whose C key has another code", down('J', 3, ctrl), Kind::breakKey, {}},
      {"Ctrl+Break is the break key", down(VK_CANCEL, 3, ctrl), Kind::breakKey, {}},
      {"Ctrl+2 is the NUL", down('2', 0, ctrl), Kind::type, {nul}},
      {"Ctrl+Space under Wine is the NUL", down('2', 0, ctrl | shift), Kind::type, {nul}},
      {"Ctrl+Space is the NUL", down(VK_SPACE, 0, ctrl), Kind::type, {nul}},
      {"Ctrl with a key that gives nothing", down('1', 0, ctrl), Kind::ignore, {}},
      {"AltGr types the layout's character", down('Q', L'@', altGr), Kind::type, {c('@')}},
      {"AltGr with a key that gives nothing", down('A', 0, altGr), Kind::ignore, {}},
      {"Alt+X by its place", down('X', L'x', alt), Kind::type, {altAt('x')}},
      {"Alt+Shift+X", down('X', L'X', alt | shift), Kind::type, {altAt('x')}},
      {"Alt+letter on another layout, by its place",
       down(VK_OEM_3, L'\u00f6', alt),
       Kind::type,
       {altAt('`')}},
      {"Alt+1", down('1', L'1', alt), Kind::type, {altAt('1')}},
      {"Alt+=", down(VK_OEM_PLUS, L'=', alt), Kind::type, {altAt('=')}},
      {"Alt+/", down(VK_OEM_2, L'/', alt), Kind::type, {altAt('/')}},
      {"Alt+Space is Esc and the blank",
       down(VK_SPACE, L' ', alt),
       Kind::type,
       {pc(NamedKey::esc), c(' ')}},
      {"Alt with a key of no US place", down(VK_OEM_8, L'!', alt), Kind::ignore, {}},
      {"a digit of Alt's number on the keypad", down(VK_NUMPAD2, 0, alt), Kind::ignore, {}},
      {"the character of Alt's number, when Alt is let go",
       up(VK_MENU, L'\u00e9'),
       Kind::type,
       {c(233)}},
  };
  // The checks are EXPECT, so a row that fails does not hide the results of the rows after it.
  for (const Case& k : cases) {
    const KeyAction action = hosts::windows::keyAction(k.event);
    EXPECT_EQ(action.kind, k.kind) << k.what;
    // Only the first count entries of action.keys belong to the answer. An ignored event or the
    // break key must therefore have a count of 0 to equal its empty list.
    const std::span<const Key> typed = std::span(action.keys).first(action.count);
    // A span has no == of its own, so the keys are copied into a vector to be compared with the
    // expected one.
    std::vector<Key> keys(typed.begin(), typed.end());
    // Spells out the keys received, for the failure message alone.
    std::string names;
    for (const Key& key : keys)
      names += key.name() + " ";
    EXPECT_EQ(keys, k.keys) << k.what << ": " << names;
  }
}

// Ctrl+Enter and Ctrl+Backspace type the line feed and the DEL, which an entry ignores: it keeps
// what was typed and goes on to the Enter. Under Wine a terminal's Ctrl+J is that Ctrl+Enter.
TEST(WindowsKeys, CtrlEnterAndCtrlBackspaceAreIgnoredInAnEntry) {
  // One script gathers the keys of all six events, so they are read as a single entry.
  console::Script script;
  // Traced through: a, b, Ctrl+Backspace, Ctrl+Enter, c, Enter must read as "abc". If
  // Ctrl+Backspace erased, the b would be lost; if Ctrl+Enter ended the entry, it would stop at
  // "ab".
  for (const KEY_EVENT_RECORD& event :
       {down('A', L'a'), down('B', L'b'), down(VK_BACK, 0x7F, ctrl), down(VK_RETURN, L'\n', ctrl),
        down('C', L'c'), down(VK_RETURN, L'\r')}) {
    const KeyAction action = hosts::windows::keyAction(event);
    // ASSERT ends the test here, because a script that lacks one of its keys would make the
    // reading below meaningless. The message gives the virtual-key code of the event.
    ASSERT_EQ(action.kind, Kind::type) << event.wVirtualKeyCode;
    for (std::size_t i = 0; i < action.count; ++i)
      script.key(action.keys[i]);
  }
  // Checked once the loop has added the plain Enter, the key that ends the entry.
  expected::expectEntryReads(script, "abc");
}

}  // namespace
