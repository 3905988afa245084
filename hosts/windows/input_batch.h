// The keys of one read of the console's input, and how a paste is told from typing there. A
// Windows console delivers a paste as key events, one key down and up for each character, written
// into the input all at once: Wine's console for Edit > Paste, the console window for a paste by
// the right mouse button, Windows Terminal for Ctrl+V, and Wine on a terminal for the bytes a
// paste sends it. A Tab or a line end among them would be a typed key (a Tab no key at all), so
// a laboratory row would run its values together. Nothing in a key event says it was pasted (the
// virtual-key code is the character's key, the scan code may be there or not); what a paste has
// and typing has not is many characters in the input at once.
//
// So one read is taken for a paste when it holds a Tab, CR or LF with a printable character both
// before it and after it, and nothing but characters (no cursor key, function key or Alt with a
// key, no break key). Its characters are then typed by the paste rule (console/paste.h). The
// trade-off: a person's keys come one at a time, tens of milliseconds apart, while the program
// takes a key in a few milliseconds and reads again at once; for a typed Tab to be taken for a
// paste's, the character before it, the Tab and the character after it would all have to be
// typed while the program was busy with one key, so a Tab typed then digits typed quickly in one
// read is still a typed Tab (ignored), and so is a Tab typed after a value the screen shows. A
// paste that fills a read goes on in the next one, by the same rule and the same run of
// separators.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "console/key.h"
#include "console/paste.h"

namespace hosts::windows {

struct BatchKeys {
  std::vector<console::Key> keys;  // in order
  bool breakKey = false;           // Ctrl+C or Ctrl+Break was among them
};

class InputBatches {
 public:
  // The keys of the key events of one read, in order. `readFull` says the read took as many
  // records as it could, so that more of a paste may wait in the console.
  BatchKeys keysOf(std::span<const KEY_EVENT_RECORD> events, bool readFull);

 private:
  // The paste that the last read ended in the middle of, if it did.
  std::optional<console::PasteTyping> paste_;
};

}  // namespace hosts::windows
