// The key decoder: turns the bytes a terminal sends into keys. A pure parser, fed bytes and told
// the time, so that the lone-Esc timeout is exact and testable without a terminal.
//
// What comes out:
//   32-126, and control codes      the character key with that code; Enter is 13, Ctrl+J 10, Tab 9
//   127 or 8                       Backspace, the character key 8
//   0 (Ctrl+@)                     scan 3, as on the PC
//   128-255                        the character key with that code (never a CSI: 0x9B is text)
//   an escape sequence             the key it stands for (key_table.cpp), as soon as its final
//                                  byte arrives; an unknown one is swallowed whole, never echoed.
//                                  Alt is only what the sequence itself says (`CSI 1;3D`)
//   Esc + any other byte           the Esc key, then that byte decoded on its own: Esc + 'a' is
//                                  Esc, then 'a'; Esc + Esc + `[D` is Esc, then Left
//   CSI 200~ ... CSI 201~          a paste: no sequence decoded inside, its bytes typed by the
//                                  paste rule (console/paste.h), so a Tab or a line break there
//                                  ends a value as Enter while a typed Tab stays a Tab; at most
//                                  console::pasteLimit of them. The terminal host asks for the
//                                  brackets; a terminal that sends none gives plain keys
//   a mouse report                 nothing: `CSI M` and its three bytes (X10), `CSI < b;x;y M`
//                                  or `m` (SGR), `CSI b;x;y M` (urxvt), each read whole
//
// A terminal sends mouse reports only when a program asked for them, but one that ended without
// switching them off leaves every click sending one. The X10 form breaks ECMA-48 framing: `CSI M`
// is complete by itself, and the three bytes after it are the button, the column and the row,
// each 32 plus its value, written raw. They are taken as they come, whatever they are: printable
// on a terminal of ordinary size, but 0 from xterm past its last coordinate and any byte from a
// terminal that wraps coordinates past 223, so that a report is never typed as digits, letters or
// Esc. The Linux console's Macro key sends `CSI M` alone; when no three bytes follow by the
// deadline, the `CSI M` was that key, no key here, and what comes later decodes as usual. (The
// UTF-8 form of the X10 report, where a value past 95 takes two bytes, cannot be told from the
// raw one; the terminal host switches it off with every other mouse mode when it starts.)
//
// An Esc with a key after it is never an Alt combination: tmux and GNU screen pass Esc and the next
// key on in one write when they come within their own escape delay, and a plain terminal's bytes
// can arrive together in one read, so reading them as Alt+key would lose both keys of a user who
// presses Esc and types on at once. The program uses no Alt combination.
//
// When the bytes stop inside an incomplete sequence, it is resolved escTimeout after the last
// byte: a lone Esc becomes Esc (27), and `ESC [`, `ESC O`, `ESC ]` and `ESC P` with nothing after
// them Esc followed by that character; anything longer is dropped. A paste waits longer for its
// end marker, pasteTimeout after its last byte: a long paste reaches the host in pieces, and over a
// slow link the pieces can be far apart, so with the Esc timeout the rest of a stalled paste would
// be typed as keys, its Tabs ignored and its values run together into a wrong one. Only a paste
// whose end marker never comes (a terminal at fault) ends at that deadline.
//
// Inside a sequence: CAN or SUB drops it together with themselves; ESC drops it and starts a new
// one; any other control byte, DEL or a byte 128-255 drops it and is then decoded as a key. A bare
// `ESC [` or `ESC O` cut off that way was Esc and that character, as at the deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/key.h"
#include "console/paste.h"

namespace vt {

using console::Key;

using Clock = std::chrono::steady_clock;

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
  static constexpr std::chrono::milliseconds escTimeout{40};
  // How long a paste waits for more of itself before it counts as ended.
  static constexpr std::chrono::milliseconds pasteTimeout{3000};

  // Feeds one byte that arrived at the given time. Completed keys queue up for next(). A pending
  // sequence whose deadline has passed by `now` is resolved first, so a late byte never joins it.
  void feed(std::uint8_t byte, Clock::time_point now);

  // When the bytes so far stop inside an incomplete sequence or a paste, the time at which it is
  // given up (a lone Esc becomes the Esc key); none otherwise.
  std::optional<Clock::time_point> deadline() const;

  // Tells the decoder the time; a sequence whose deadline has passed is resolved.
  void expire(Clock::time_point now);

  // The next decoded key, if any.
  std::optional<Key> next();
  bool hasKey() const { return !keys_.empty(); }

  // Forgets every queued key and any partial sequence.
  void clear();

 private:
  enum class State : std::uint8_t {
    ground,
    esc,            // ESC
    csi,            // ESC [, parameters and intermediates so far
    linuxFunction,  // ESC [ [: the Linux console's F1-F5, one letter to come
    ss3,            // ESC O, modifier digits so far
    stringStart,    // ESC ] or ESC P: a report string, or Esc and then ']' or 'P' typed
    string,         // inside a report string, up to BEL or ST
    stringEsc,      // ESC inside a report string: ST if '\' follows
    paste,          // between CSI 200~ and CSI 201~
    mouseReport,    // after CSI M: the bytes of an X10 mouse report still to come
  };

  // The most parameter bytes kept for one sequence; a longer one is swallowed to its final byte.
  static constexpr std::size_t parameterLimit = 32;
  // The bytes after CSI M in an X10 mouse report: button, column, row.
  static constexpr std::uint8_t mouseReportBytes = 3;

  void process(std::uint8_t byte);
  void ground(std::uint8_t byte);
  void afterEsc(std::uint8_t byte);
  void inCsi(std::uint8_t byte);
  void inLinuxFunction(std::uint8_t byte);
  void inSs3(std::uint8_t byte);
  void atStringStart(std::uint8_t byte);
  void inString(std::uint8_t byte);
  void inStringEsc(std::uint8_t byte);
  void inPaste(std::uint8_t byte);
  void inMouseReport(std::uint8_t byte);

  void startSequence(State state);
  // The Esc key, then the byte decoded as a key of its own.
  void escThen(std::uint8_t byte);
  // A byte that cannot continue the sequence: drops the sequence and acts on the byte.
  void interrupt(std::uint8_t byte);
  // Looks the complete sequence up and queues its key, if it stands for one.
  void dispatch(bool ss3, char final);
  void resolveAtDeadline();
  void pasted(std::uint8_t byte);
  void emit(Key key) { keys_.push_back(key); }

  std::deque<Key> keys_;
  State state_ = State::ground;
  Clock::time_point lastByte_{};
  // The sequence being read.
  std::string parameters_;
  bool intermediate_ = false;  // an intermediate byte 0x20-0x2F came
  bool malformed_ = false;     // too long, or bytes in an order no key uses
  char stringIntroducer_ = 0;  // ']' or 'P'
  // The paste being read: how it is typed, and how much of its end marker has come.
  console::PasteTyping pasteTyping_;
  std::size_t endMarkerMatched_ = 0;
  // The mouse report being read: its bytes still to come.
  std::uint8_t mouseBytesLeft_ = 0;
};

}  // namespace vt
