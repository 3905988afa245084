// The rows of the US PC keyboard's main block, from which the Alt codes of its keys come.
#include "pc_keyboard/us_layout.h"

#include <string_view>

namespace pc_keyboard {
namespace {

// Each row with the Alt code of its first key: the key's own scan code, apart from the digit row,
// whose Alt codes are 120..131.
struct KeyRow {
  std::string_view keys;
  std::uint8_t first;
};
constexpr KeyRow keyRows[] = {{"1234567890-=", 120},
                              {"qwertyuiop[]", 16},
                              {"asdfghjkl;'`", 30},
                              {"\\zxcvbnm,./", 43}};

}  // namespace

std::optional<std::uint8_t> altScanCode(char usPlace) {
  if (usPlace == 0) return std::nullopt;
  for (const KeyRow& row : keyRows) {
    const std::size_t place = row.keys.find(usPlace);
    if (place != std::string_view::npos) return static_cast<std::uint8_t>(row.first + place);
  }
  return std::nullopt;
}

}  // namespace pc_keyboard
