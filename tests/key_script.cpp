// Bytes as a script of keys and break requests.
#include "tests/key_script.h"

#include <string_view>

namespace testing_support {
namespace {

using console::Key;
using console::Script;

// The codes 1 to 4 are taken from the control characters, so character 1 itself can only be
// scripted as the pair 5 1.
constexpr std::uint8_t f1Byte = 1;
constexpr std::uint8_t leftByte = 2;
constexpr std::uint8_t breakNowByte = 3;
constexpr std::uint8_t breakWhileWaitingByte = 4;
constexpr std::uint8_t rawCharacterByte = 5;
constexpr std::uint8_t rawScanByte = 6;

// The picks of bytes 128-255: these characters, then the keys of addPick's switch.
constexpr std::string_view pickedCharacters = "0123456789.E-ADNQYMRKI ,";
constexpr std::size_t pickCount = 32;

// Gets only bytes below 128, from the input directly or through addPick; 5 and 6 arrive only as
// the last input byte, with no code after them, and become plain characters.
void addByte(Script& script, std::uint8_t b) {
  switch (b) {
    case '\r':
    case '\n':
      script.enter();
      break;
    case 8:
    case 127:
      script.key(Key::character(console::code::backspace));
      break;
    case f1Byte:
      script.key(Key::scan(console::scan::f1));
      break;
    case leftByte:
      script.key(Key::scan(console::scan::left));
      break;
    case breakNowByte:
      script.breakKey();
      break;
    case breakWhileWaitingByte:
      script.breakWhileWaiting();
      break;
    default:
      // Printable characters, Esc and the other control characters stand for themselves.
      script.key(Key::character(b));
      break;
  }
}

void addPick(Script& script, std::size_t pick) {
  if (pick < pickedCharacters.size()) {
    addByte(script, static_cast<std::uint8_t>(pickedCharacters[pick]));
    return;
  }
  // Indexed from the end of pickedCharacters: byte 152 is pick 24, the first Enter here, and byte
  // 155 is pick 27, Esc.
  constexpr std::uint8_t others[] = {
      '\r', '\r', 8, 27, f1Byte, leftByte, breakNowByte, breakWhileWaitingByte};
  // Keeps every pick below pickCount inside one of the two tables; a key added to either needs
  // pickCount changed too.
  static_assert(std::size(others) + pickedCharacters.size() == pickCount);
  addByte(script, others[pick - pickedCharacters.size()]);
}

}  // namespace

console::Script scriptFromBytes(const std::uint8_t* data, std::size_t size) {
  Script script;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b >= 128) {
      // The 128 high bytes wrap evenly, four to each pick: 128, 160, 192 and 224 all type '0'.
      addPick(script, (b - 128u) % pickCount);
    } else if ((b == rawCharacterByte || b == rawScanByte) && i + 1 < size) {
      // Consumes the code byte, so it is not read again as a key of its own.
      const std::uint8_t code = data[++i];
      script.key(b == rawCharacterByte ? Key::character(code) : Key::scan(code));
    } else {
      addByte(script, b);
    }
  }
  return script;
}

}  // namespace testing_support
