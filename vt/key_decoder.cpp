// The key decoder's state machine: one state per place in a sequence, one deadline, and the
// sequence table (key_table.cpp) for what a complete sequence means.
#include "vt/key_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/key.h"
#include "vt/key_table.h"

namespace vt {

using console::Key;
namespace scan = console::scan;
namespace code = console::code;

namespace {

constexpr std::uint8_t escByte = 0x1B;
constexpr std::uint8_t cancel = 0x18;      // CAN
constexpr std::uint8_t substitute = 0x1A;  // SUB
constexpr std::uint8_t bell = 0x07;

// The end of a paste; nothing else inside a paste is decoded.
constexpr std::string_view pasteEnd = "\x1b[201~";
constexpr std::uint16_t pasteStartNumber = 200;

bool isParameter(std::uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
bool isIntermediate(std::uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
bool isFinal(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The numbers of a parameter string such as "1;5"; an empty number reads as 0. None for a
// private sequence (a leading < = > ?), sub-parameters (':') or more than two numbers, none of
// which a key sends.
struct Parameters {
  std::array<std::uint16_t, 2> value{};
  std::size_t count = 0;
};

std::optional<Parameters> parseParameters(std::string_view text) {
  Parameters p;
  if (text.empty()) return p;
  p.count = 1;
  for (const char c : text) {
    if (c == ';') {
      if (p.count == p.value.size()) return std::nullopt;
      ++p.count;
    } else if (isDigit(c)) {
      std::uint16_t& v = p.value[p.count - 1];
      v = static_cast<std::uint16_t>(std::min(v * 10 + (c - '0'), 9999));
    } else {
      return std::nullopt;
    }
  }
  return p;
}

// The modifier bits of an xterm parameter m = 1 + bits; 0 (absent) means none.
std::uint8_t modifierBits(std::uint16_t m) {
  return m == 0 ? 0 : static_cast<std::uint8_t>((m - 1) & 0x0F);
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, Clock::time_point now) {
  expire(now);
  process(byte);
  lastByte_ = now;
}

std::optional<Clock::time_point> KeyDecoder::deadline() const {
  if (state_ == State::ground) return std::nullopt;
  return lastByte_ + (state_ == State::paste ? pasteTimeout : escTimeout);
}

void KeyDecoder::expire(Clock::time_point now) {
  const std::optional<Clock::time_point> due = deadline();
  if (due && now >= *due) resolveAtDeadline();
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::clear() {
  keys_.clear();
  state_ = State::ground;
  endMarkerMatched_ = 0;
}

void KeyDecoder::process(std::uint8_t byte) {
  switch (state_) {
    case State::ground:
      ground(byte);
      break;
    case State::esc:
      afterEsc(byte);
      break;
    case State::csi:
      inCsi(byte);
      break;
    case State::linuxFunction:
      inLinuxFunction(byte);
      break;
    case State::ss3:
      inSs3(byte);
      break;
    case State::stringStart:
      atStringStart(byte);
      break;
    case State::string:
      inString(byte);
      break;
    case State::stringEsc:
      inStringEsc(byte);
      break;
    case State::paste:
      inPaste(byte);
      break;
    case State::mouseReport:
      inMouseReport(byte);
      break;
  }
}

void KeyDecoder::ground(std::uint8_t byte) {
  if (byte == escByte) {
    state_ = State::esc;
  } else if (byte == 0x7F || byte == 0x08) {
    // Terminals send either for Backspace (xterm builds differ, the rest send 127); Ctrl+H, the
    // other meaning of 8, is Backspace to the line editor as well.
    emit(Key::character(code::backspace));
  } else if (byte == 0) {
    emit(Key::scan(scan::ctrlAt));  // Ctrl+@: no character, only its PC code
  } else {
    emit(Key::character(byte));
  }
}

void KeyDecoder::afterEsc(std::uint8_t byte) {
  switch (byte) {
    case '[':
      startSequence(State::csi);
      return;
    case 'O':
      startSequence(State::ss3);
      return;
    case ']':
    case 'P':
      stringIntroducer_ = static_cast<char>(byte);
      state_ = State::stringStart;
      return;
    case escByte:
      // Esc pressed twice, or Esc in front of a sequence (`ESC ESC [D`): the first is the Esc
      // key, the second starts anew.
      emit(Key::character(code::esc));
      return;
    default:
      state_ = State::ground;
      escThen(byte);
      return;
  }
}

void KeyDecoder::escThen(std::uint8_t byte) {
  emit(Key::character(code::esc));
  ground(byte);
}

void KeyDecoder::inCsi(std::uint8_t byte) {
  if (byte == '[' && parameters_.empty() && !intermediate_ && !malformed_) {
    state_ = State::linuxFunction;
  } else if (isParameter(byte)) {
    if (intermediate_ || parameters_.size() == parameterLimit) {
      malformed_ = true;
    } else {
      parameters_.push_back(static_cast<char>(byte));
    }
  } else if (byte == '$' && !intermediate_ && !malformed_ && !parameters_.empty() &&
             std::all_of(parameters_.begin(), parameters_.end(), isDigit)) {
    // rxvt's Shift form, `CSI 7$`. To ECMA-48 '$' is an intermediate byte, and waiting for a
    // final byte would eat the next key.
    state_ = State::ground;
    dispatch(false, '$');
  } else if (byte == 'M' && parameters_.empty() && !intermediate_ && !malformed_) {
    // An X10 mouse report: its three bytes follow the final byte (key_decoder.h).
    state_ = State::mouseReport;
    mouseBytesLeft_ = mouseReportBytes;
  } else if (isIntermediate(byte)) {
    intermediate_ = true;
  } else if (isFinal(byte)) {
    state_ = State::ground;
    dispatch(false, static_cast<char>(byte));
  } else {
    interrupt(byte);
  }
}

void KeyDecoder::inLinuxFunction(std::uint8_t byte) {
  // `[` is a final byte to ECMA-48, so `CSI [` would end there and leave the letter as a typed
  // character; the Linux console's F1-F5 take exactly one more byte.
  if (byte >= 0x20 && byte <= 0x7E) {
    state_ = State::ground;
    if (const std::optional<Key> key =
            sequenceKey(Introducer::linuxFunction, 0, static_cast<char>(byte), 0)) {
      emit(*key);
    }
  } else {
    interrupt(byte);
  }
}

void KeyDecoder::inSs3(std::uint8_t byte) {
  if (isParameter(byte)) {
    if (parameters_.size() == parameterLimit) {
      malformed_ = true;
    } else {
      parameters_.push_back(static_cast<char>(byte));
    }
  } else if (isFinal(byte)) {
    state_ = State::ground;
    dispatch(true, static_cast<char>(byte));
  } else if (isIntermediate(byte)) {
    state_ = State::ground;  // SS3 takes one character; this one is no key
  } else {
    interrupt(byte);
  }
}

void KeyDecoder::atStringStart(std::uint8_t byte) {
  // A report string (OSC `ESC ] 11;...`, DCS `ESC P 1$r...`) starts with a parameter or an
  // intermediate byte. Anything else means Esc and then ']' or 'P' were typed, and the byte is a
  // key after them.
  if (byte >= 0x20 && byte <= 0x3F) {
    state_ = State::string;
    return;
  }
  state_ = State::ground;
  escThen(static_cast<std::uint8_t>(stringIntroducer_));
  ground(byte);
}

void KeyDecoder::inString(std::uint8_t byte) {
  if (byte == bell || byte == cancel || byte == substitute) {
    state_ = State::ground;  // BEL ends an OSC string; CAN and SUB abort it
  } else if (byte == escByte) {
    state_ = State::stringEsc;
  } else if (byte < 0x20) {
    interrupt(byte);
  }
  // Anything else is the string's text, swallowed.
}

void KeyDecoder::inStringEsc(std::uint8_t byte) {
  if (byte == '\\') {
    state_ = State::ground;  // ST
  } else {
    state_ = State::esc;  // the string is dropped; the ESC starts something new
    afterEsc(byte);
  }
}

void KeyDecoder::inPaste(std::uint8_t byte) {
  if (byte == static_cast<std::uint8_t>(pasteEnd[endMarkerMatched_])) {
    if (++endMarkerMatched_ == pasteEnd.size()) {
      endMarkerMatched_ = 0;
      state_ = State::ground;
    }
    return;
  }
  // What looked like the start of the end marker was pasted text.
  for (std::size_t i = 0; i < endMarkerMatched_; ++i) {
    pasted(static_cast<std::uint8_t>(pasteEnd[i]));
  }
  endMarkerMatched_ = byte == escByte ? 1 : 0;
  if (byte != escByte) pasted(byte);
}

void KeyDecoder::inMouseReport(std::uint8_t) {
  // Every byte belongs to the report, control codes and Esc included; none is a key.
  if (--mouseBytesLeft_ == 0) state_ = State::ground;
}

void KeyDecoder::pasted(std::uint8_t byte) {
  if (const std::optional<Key> key = pasteTyping_.type(byte)) emit(*key);
}

void KeyDecoder::startSequence(State state) {
  state_ = state;
  parameters_.clear();
  intermediate_ = false;
  malformed_ = false;
}

void KeyDecoder::interrupt(std::uint8_t byte) {
  const bool bare = (state_ == State::csi || state_ == State::ss3) && parameters_.empty() &&
                    !intermediate_ && !malformed_;
  const char introducer = state_ == State::csi ? '[' : 'O';
  state_ = State::ground;
  if (byte == cancel || byte == substitute) return;
  // `ESC [` or `ESC O` with another key straight after: Esc and that character were typed.
  if (bare) escThen(static_cast<std::uint8_t>(introducer));
  ground(byte);  // an ESC starts a new sequence; anything else is a key
}

void KeyDecoder::dispatch(bool ss3, char final) {
  if (malformed_ || intermediate_) return;
  const std::optional<Parameters> p = parseParameters(parameters_);
  if (!p) return;

  std::uint8_t held = 0;
  std::uint16_t number = 0;
  if (!ss3 && (final == '~' || final == '$' || final == '^' || final == '@')) {
    // `CSI n ~` and `CSI n ; m ~`, with rxvt's modifier suffixes in place of the '~'.
    if (p->count == 0) return;
    number = p->value[0];
    if (p->count == 2) held |= modifierBits(p->value[1]);
    if (final == '$') held |= modifier::shift;
    if (final == '^') held |= modifier::ctrl;
    if (final == '@') held |= modifier::ctrl | modifier::shift;
    if (number == pasteStartNumber && final == '~' && held == 0) {
      state_ = State::paste;
      pasteTyping_ = {};
      endMarkerMatched_ = 0;
      return;
    }
    final = '~';
  } else if (!ss3 && final == 'h' && p->count == 1) {
    // st's Insert, `CSI 4h`: the number names the key, as before a '~'.
    number = p->value[0];
  } else if (p->count == 1) {
    held |= modifierBits(p->value[0]);  // `CSI 5D`, `SS3 2P`: the modifier alone
  } else if (p->count == 2) {
    if (p->value[0] > 1) return;  // `CSI 1;5A`; any other first number is a report, no key
    held |= modifierBits(p->value[1]);
  }
  const std::optional<Key> key =
      sequenceKey(ss3 ? Introducer::ss3 : Introducer::csi, number, final, held);
  if (key) emit(*key);
}

void KeyDecoder::resolveAtDeadline() {
  const State state = state_;
  state_ = State::ground;
  switch (state) {
    case State::esc:
      emit(Key::character(code::esc));
      break;
    case State::csi:
    case State::ss3:
      // `ESC [` and `ESC O` with nothing after them were Esc, then '[' or 'O' typed.
      if (parameters_.empty() && !intermediate_ && !malformed_) {
        escThen(state == State::csi ? '[' : 'O');
      }
      break;
    case State::stringStart:
      escThen(static_cast<std::uint8_t>(stringIntroducer_));
      break;
    case State::paste:
      endMarkerMatched_ = 0;
      break;  // the rest of a lost paste decodes as keys
    default:
      // A longer sequence that stopped is dropped; so is a `CSI M` whose report bytes did not
      // come, the Linux console's Macro key.
      break;
  }
}

}  // namespace vt
