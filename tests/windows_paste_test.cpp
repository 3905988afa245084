// A paste told from typing in the Windows console's input: reads of key events, as a console
// writes a paste (each character's key pressed and let go, all at once) or as keys are typed, and
// the keys they give. A pasted Tab or line end is Enter by the paste rule; a typed Tab stays the
// Tab an entry ignores. Built for Windows only and run under Wine.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hosts/windows/input_batch.h"
#include "tests/expected_keys.h"

namespace {

using console::Key;

struct Read {
  std::vector<KEY_EVENT_RECORD> events;
  bool full = false;  // the read took as many records as it could
};

KEY_EVENT_RECORD event(bool down, WORD virtualKey, WCHAR character, DWORD state = 0) {
  KEY_EVENT_RECORD e{};
  e.bKeyDown = down ? TRUE : FALSE;
  e.wRepeatCount = 1;
  e.wVirtualKeyCode = virtualKey;
  e.uChar.UnicodeChar = character;
  e.dwControlKeyState = state;
  return e;
}

// The key a character is on, US layout, as a console finds it for a paste.
WORD keyOf(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<WORD>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<WORD>(c);
  if (c >= '0' && c <= '9') return static_cast<WORD>(c);
  switch (c) {
    case '\t':
      return VK_TAB;
    case '\r':
    case '\n':
      return VK_RETURN;
    case '.':
      return VK_OEM_PERIOD;
    case ' ':
      return VK_SPACE;
    default:
      return 0;
  }
}

DWORD stateOf(char c) {
  if (c >= 'A' && c <= 'Z') return SHIFT_PRESSED;
  return c == '\n' ? LEFT_CTRL_PRESSED : 0;
}

// Each character's key pressed and let go, in one read.
Read keysOf(std::string_view text, bool full = false) {
  Read read{{}, full};
  for (const char c : text) {
    read.events.push_back(event(true, keyOf(c), static_cast<WCHAR>(c), stateOf(c)));
    read.events.push_back(event(false, keyOf(c), static_cast<WCHAR>(c), stateOf(c)));
  }
  return read;
}

// The same with the repeat count of 0 a console may write a paste's events with.
Read withoutRepeatCount(std::string_view text) {
  Read read = keysOf(text);
  for (KEY_EVENT_RECORD& e : read.events)
    e.wRepeatCount = 0;
  return read;
}

// The same with no virtual-key or scan code, only the characters.
Read charactersOnly(std::string_view text) {
  Read read = keysOf(text);
  for (KEY_EVENT_RECORD& e : read.events)
    e.wVirtualKeyCode = 0;
  return read;
}

// Keys typed by a person who presses the next key before letting the last one go.
Read rolled(std::string_view text) {
  Read read;
  for (std::size_t i = 0; i < text.size(); ++i) {
    read.events.push_back(event(true, keyOf(text[i]), static_cast<WCHAR>(text[i])));
    if (i > 0) read.events.push_back(event(false, keyOf(text[i - 1]), 0));
  }
  return read;
}

Read with(Read read, const KEY_EVENT_RECORD& e, std::size_t at) {
  read.events.insert(read.events.begin() + static_cast<std::ptrdiff_t>(at), e);
  return read;
}

struct Case {
  const char* what;
  std::vector<Read> reads;
  const char* keys;
  bool breakKey = false;
};

const KEY_EVENT_RECORD up = event(true, VK_UP, 0);
const KEY_EVENT_RECORD shiftDown = event(true, VK_SHIFT, 0, SHIFT_PRESSED);
const KEY_EVENT_RECORD ctrlC = event(true, 'C', 3, LEFT_CTRL_PRESSED);

TEST(WindowsPaste, ARowPastedIsTypedByThePasteRuleAndATabTypedIsATab) {
  const Case cases[] = {
      {"a laboratory row pasted",
       {keysOf("40\t7.40\t140\t100\t24")},
       "40{Enter}7.40{Enter}140{Enter}100{Enter}24"},
      {"a row with its line end", {keysOf("40\t7.40\r\n")}, "40{Enter}7.40{Enter}"},
      {"a column, its line ends CR LF", {keysOf("40\r\n7.40\r\n24")}, "40{Enter}7.40{Enter}24"},
      {"an empty cell is no empty entry", {keysOf("40\t\t7.40")}, "40{Enter}7.40"},
      {"Tabs before the first value are dropped", {keysOf("\t\t40\t7.40")}, "40{Enter}7.40"},
      {"control characters in a paste are no keys", {keysOf("4\b0\t7")}, "40{Enter}7"},
      {"a repeat count of 0", {withoutRepeatCount("40\t7.40")}, "40{Enter}7.40"},
      {"characters without their keys", {charactersOnly("40\t7.40")}, "40{Enter}7.40"},
      {"Shift pressed for a capital, as a console adds it",
       {with(keysOf("Na\t140"), shiftDown, 0)},
       "Na{Enter}140"},
      {"a paste that fills a read goes on in the next one",
       {keysOf("40\t7.4", true), keysOf("\t140")},
       "40{Enter}7.4{Enter}140"},
      {"a paste that fills a read goes on over a Tab between them",
       {keysOf("40\t7.40", true), keysOf("\t140\t100")},
       "40{Enter}7.40{Enter}140{Enter}100"},
      {"a Tab typed alone", {keysOf("\t")}, "{Tab}"},
      {"a Tab typed, then digits in the same read", {keysOf("\t7.40")}, "{Tab}7.40"},
      {"a value, then a Tab in the same read", {keysOf("40\t")}, "40{Tab}"},
      {"a Tab and a value typed fast, keys rolled", {rolled("\t40")}, "{Tab}40"},
      {"a paste's read that did not fill the buffer ends the paste",
       {keysOf("40\t7"), keysOf("\t")},
       "40{Enter}7{Tab}"},
      {"a Tab between values with a cursor key among them is typed",
       {with(keysOf("40\t7"), up, 4)},
       "40{Up}{Tab}7"},
      {"the break key among them: typed, and the break",
       {with(keysOf("4\t7"), ctrlC, 0)},
       "4{Tab}7",
       true},
  };
  for (const Case& c : cases) {
    hosts::windows::InputBatches batches;
    std::vector<Key> keys;
    bool breakKey = false;
    for (const Read& read : c.reads) {
      const hosts::windows::BatchKeys got = batches.keysOf(read.events, read.full);
      keys.insert(keys.end(), got.keys.begin(), got.keys.end());
      breakKey = breakKey || got.breakKey;
    }
    EXPECT_EQ(expected::keysText(keys), c.keys) << c.what;
    EXPECT_EQ(breakKey, c.breakKey) << c.what;
  }
}

}  // namespace
