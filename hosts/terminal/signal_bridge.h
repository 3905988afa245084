// The signal bridge: how signals reach the main flow. Handlers only record: SIGINT sets the break
// request, every handled signal sets its flag and writes a byte into a self-pipe, so that a wait
// in poll() wakes at once. The main flow then acts (resize, suspend, resume, end). For signals
// that kill the process before it can tidy up, an emergency path gives the terminal its settings
// back with nothing but write() and tcsetattr().
#pragma once

#include <termios.h>

namespace hosts::terminal {

// The signals that arrived since the main flow last looked.
struct PendingSignals {
  bool interrupt = false;  // SIGINT: the break key, already recorded in breakRequested
  bool resize = false;     // SIGWINCH
  bool suspend = false;    // SIGTSTP (Ctrl+Z)
  bool resume = false;     // SIGCONT
  int end = 0;             // SIGTERM, SIGHUP or SIGQUIT; 0 when none
};

// One at a time: the handlers reach the bridge through state of its own, the one place in the
// program besides the break request that a signal handler can see.
class SignalBridge {
 public:
  // Makes the self-pipe and installs the handlers, each only where the signal's disposition is
  // the default one (a signal ignored by whoever started the program stays ignored).
  SignalBridge();
  // Puts the dispositions back as they were and closes the pipe.
  ~SignalBridge();
  SignalBridge(const SignalBridge&) = delete;
  SignalBridge& operator=(const SignalBridge&) = delete;

  // Readable when a signal has arrived; poll() it together with the terminal.
  int wakeFd() const { return wakeRead_; }

  // Whether any flag is set, without a system call.
  bool pending() const;

  // The signals that arrived, their flags cleared and the pipe emptied.
  PendingSignals take();

  // Stops the process as Ctrl+Z would have; returns when it is continued.
  void stopForSuspend();

  // Ends the process by the signal's own default action, so that whoever started it sees that
  // signal as the cause.
  [[noreturn]] void endBy(int signal);

  // From now on a fatal signal or an uncaught exception first gives the terminal these settings
  // back (and the emergency restore sequence).
  static void armEmergencyRestore(int fd, const termios& original);
  static void disarmEmergencyRestore();

 private:
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};

}  // namespace hosts::terminal
