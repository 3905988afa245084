// How pasted text is typed, on every host alike: a paste is values, each ended by Enter. A row
// copied from a laboratory system or a spreadsheet separates its values by Tabs, a column by line
// breaks, so each run of Tabs, CRs and LFs (a CR LF among them) is one Enter: never an empty entry
// between two values. A run at the end ends the last value; one before the first value, which
// would end the entry before anything is typed, is dropped. Every other control character (Esc,
// Backspace, DEL, a NUL) is no key in a paste; the rest is typed as it stands. What the keys do
// then is the line editor's: a paste longer than the entry it starts in goes on into the prompts
// after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace console {

// The most characters of one paste that are typed; the rest of a longer paste is dropped. Far more
// than the five values and their answers, and a whole entry line many times over.
inline constexpr std::size_t pasteLimit = 4096;

// The rule for one paste, fed its characters in order (they may arrive in pieces). A fresh one for
// each paste.
class PasteTyping {
 public:
  // The key that the next pasted character is typed as; none when it is typed as nothing, as is
  // every character after the first pasteLimit.
  std::optional<Key> type(std::uint8_t character);

 private:
  std::size_t fed_ = 0;    // characters of the paste so far
  bool typedAny_ = false;  // a character of a value has been typed
  bool inRun_ = false;     // the last character that counted ended a value
};

// A whole paste as the keys it is typed as, its first pasteLimit characters only.
std::vector<Key> pasteKeys(std::string_view text);

}  // namespace console
