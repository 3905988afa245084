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
#include "console/window_host.h"
#include "hosts/terminal/raw_mode.h"
#include "hosts/terminal/signal_bridge.h"
#include "vt/key_decoder.h"
#include "vt/renderer.h"

namespace hosts::terminal {

using console::BreakReport;
using console::columns;
using console::HandBack;
using console::Key;
using console::rows;
using console::Screen;

// The rules of a window too small for the screen, and where the cursor is given back, are
// console::WindowHost's.
class TerminalHost : public console::WindowHost {
 public:
  // Takes the terminal: keys are read from input, the screen is written to output; both must be
  // the terminal. Nothing is drawn before the first screen is presented.
  TerminalHost(int input, int output);
  // Gives the terminal back if finish() has not.
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void waitForKey() override;
  void discardTypeAhead() override;

  // finish() gives the terminal back at the end of the run: attributes reset, autowrap on,
  // bracketed paste off, the cursor shown where WindowHost puts it, the screen's contents left as
  // they are (a screen of blanks only, as after Q, erased in the terminal's own colours), the
  // settings as found. A terminal that has gone away is no error here.

 private:
  void actOnEvents() override { serviceSignals(); }
  void draw(const Screen& screen) override;
  void forgetDrawn() override { display_.known = false; }
  void drawTooSmall(int windowColumns, int windowRows) override;
  bool nextKeyWaiting() override;
  std::optional<Key> nextKey() override;
  // The terminal back as found, the last screen standing and the cursor placed as given; on a
  // suspend, without the line end of the end of a run.
  void giveBack(const HandBack& cursor) noexcept override;

  // Raw mode on, the emergency restore armed, mouse reports off, bracketed paste on: at start and
  // after a suspend.
  void takeTerminal();
  // Acts on the signals that have arrived; true when one was the break key.
  bool serviceSignals();
  bool actOn(const PendingSignals& signals);
  // Stops until continued, the terminal given back meanwhile; true when the break key was sent
  // while the program was stopped.
  bool suspend();
  void resume();
  // Tells WindowHost the terminal's size, which draws the window afresh.
  void readSize();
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
  BreakReport breakReport_;
};

}  // namespace hosts::terminal
