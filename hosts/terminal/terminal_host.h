// The terminal host: the Console on a real xterm-compatible terminal. It takes the terminal over
// (raw mode, signal handlers), shows each screen as a diff in one write, decodes the keys, waits
// for them in poll() without using any CPU, follows resizes, suspends and resumes, and gives the
// terminal back exactly as it found it, with the last screen left standing; only mouse reports,
// which it switches off on taking the terminal, stay off. While it has the terminal it asks for
// bracketed paste, so that a paste is typed by the paste rule (console/paste.h).
#pragma once

#include <optional>
#include <string_view>

#include "console/break_request.h"
#include "console/host.h"
#include "hosts/terminal/raw_mode.h"
#include "hosts/terminal/signal_bridge.h"
#include "vt/key_decoder.h"
#include "vt/renderer.h"

namespace hosts::terminal {

using console::BreakReport;
using console::columns;
using console::Host;
using console::Key;
using console::rows;
using console::Screen;

class TerminalHost : public Host {
 public:
  // Takes the terminal: keys are read from input, the screen is written to output; both must be
  // the terminal. Nothing is drawn before the first screen is presented.
  TerminalHost(int input, int output);
  // Gives the terminal back if finish() has not.
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void present(const Screen& screen) override;
  bool keyWaiting() override;
  std::optional<Key> takeKey() override;
  void waitForKey() override;
  void discardTypeAhead() override;

  // Gives the terminal back at the end of the run: attributes reset, autowrap on, bracketed paste
  // off, the cursor shown at the Console's cursor, or at the start of the next row when that is
  // not at column 1, the screen's contents left as they are (a screen of blanks only, as after Q,
  // erased in the terminal's own colours), the settings as found. Idempotent; a terminal that has
  // gone away is no error here.
  void finish() noexcept;

 private:
  // Raw mode on, the emergency restore armed, mouse reports off, bracketed paste on: at start and
  // after a suspend.
  void takeTerminal();
  // Whether a decoded key waits; while the terminal is too small, none ever does.
  bool keyReady();
  // Acts on the signals that have arrived; true when one was the break key.
  bool serviceSignals();
  bool actOn(const PendingSignals& signals);
  // Stops until continued, the terminal given back meanwhile; true when the break key was sent
  // while the program was stopped.
  bool suspend();
  void resume();
  // The terminal back as found, the last screen standing and the cursor at the Console's cursor;
  // when the program ends rather than stops, the cursor then goes to the start of a fresh row
  // unless it already stands at column 1.
  void giveBack(bool ending) noexcept;
  void readSize();
  void redraw();
  // Reads what the terminal has sent and feeds it to the decoder; the end of input or an error
  // on it ends the run.
  void readInput();
  // Whether the terminal has input waiting, within the timeout in milliseconds (0: just look).
  bool inputWithin(int timeout);
  // The whole string, in as many write() calls as it takes; the run ends when the terminal is
  // gone. The quiet form reports failure instead.
  void send(std::string_view bytes);
  bool sendQuietly(std::string_view bytes) noexcept;

  int input_;
  int output_;
  SignalBridge signals_;
  RawMode rawMode_;
  vt::KeyDecoder decoder_;
  vt::Display display_;
  std::optional<Screen> shown_;
  int terminalColumns_ = columns;
  int terminalRows_ = rows;
  bool tooSmall_ = false;
  BreakReport breakReport_;
  bool finished_ = false;
};

}  // namespace hosts::terminal
