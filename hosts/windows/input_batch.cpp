// One read's key events as keys: typed ones by the PC key mapping, a paste's by the paste rule.
#include "hosts/windows/input_batch.h"

#include <algorithm>

#include "hosts/windows/console_input.h"

namespace hosts::windows {

using console::Key;
using Kind = KeyAction::Kind;

namespace {

bool separates(const Key& key) {
  return key.kind == Key::Kind::character &&
         (key.code == '\t' || key.code == '\r' || key.code == '\n');
}

bool printable(const Key& key) {
  return key.kind == Key::Kind::character && key.code >= 0x20 && key.code != 0x7F;
}

WORD repeats(const KEY_EVENT_RECORD& event) {
  // A console may write a paste's events with a repeat count of 0; each is still one key.
  return std::max<WORD>(event.wRepeatCount, 1);
}

bool onlyCharacters(const std::vector<Key>& keys) {
  return std::ranges::all_of(keys, [](const Key& k) { return k.kind == Key::Kind::character; });
}

// Whether characters that came in one read are a paste's: a separator between two printable ones.
bool lookPasted(const std::vector<Key>& keys) {
  const auto first = std::ranges::find_if(keys, printable);
  const auto last = std::ranges::find_if(keys.rbegin(), keys.rend(), printable).base();
  return first < last && std::any_of(first, last, separates);
}

}  // namespace

BatchKeys InputBatches::keysOf(std::span<const KEY_EVENT_RECORD> events, bool readFull) {
  BatchKeys typed;
  for (const KEY_EVENT_RECORD& event : events) {
    const KeyAction action = keyAction(event);
    if (action.kind == Kind::breakKey) typed.breakKey = true;
    if (action.kind != Kind::type) continue;
    for (WORD r = 0; r < repeats(event); ++r)
      typed.keys.insert(typed.keys.end(), action.keys.begin(), action.keys.begin() + action.count);
  }
  const bool goesOn = paste_.has_value();
  if (typed.breakKey || !onlyCharacters(typed.keys) || !(goesOn || lookPasted(typed.keys))) {
    paste_.reset();
    return typed;
  }
  if (!goesOn) paste_.emplace();
  BatchKeys pasted;
  for (const Key& key : typed.keys) {
    if (const std::optional<Key> k = paste_->type(key.code)) pasted.keys.push_back(*k);
  }
  if (!readFull) paste_.reset();
  return pasted;
}

}  // namespace hosts::windows
