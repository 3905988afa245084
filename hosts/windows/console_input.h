// How the key events of a Windows console become the program's keys. The host hands over each key
// event that ReadConsoleInputW gives and is told what to do with it: nothing, type one or two keys
// (as many times as the event repeats), or press the break key. The keys without a character take
// their PC codes from the one table of console/pc_keys.h.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "console/key.h"

namespace hosts::windows {

using console::Key;

struct KeyAction {
  enum class Kind : std::uint8_t { ignore, type, breakKey };
  Kind kind = Kind::ignore;
  std::array<Key, 2> keys{};  // for type: the keys in order, `count` of them
  int count = 0;
};

KeyAction keyAction(const KEY_EVENT_RECORD& event);

}  // namespace hosts::windows
