// Bytes as a script of keys and break requests for the scripted host, as the fuzz targets and the
// screen player read their inputs: laid out so that a fuzzer reaches every screen quickly and a
// script can be written as plain text:
//
//   32-126      that character                 1    F1              5 b   character code b
//   13, 10      Enter                          2    Left            6 b   scan code b
//   8, 127      Backspace                      3    break now
//   27          Esc                            4    break while waiting
//   other 0-31  that control character: ignored by the line editor, a key to pollKey
//   128-255     one of 32 keys the screens act on, (byte - 128) % 32 into: the digits, '.', 'E',
//               '-', the answer letters ADNQYMRKI, blank, comma, Enter (twice), Backspace, Esc,
//               F1, Left, break now, break while waiting
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/scripted_host.h"

namespace testing_support {

console::Script scriptFromBytes(const std::uint8_t* data, std::size_t size);

}  // namespace testing_support
