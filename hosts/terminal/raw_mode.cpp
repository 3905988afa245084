// The termios flags of raw mode, one a line with the reason, and their exact undoing.
#include "hosts/terminal/raw_mode.h"

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace hosts::terminal {
namespace {

void setAttributes(int fd, int when, const termios& settings) {
  while (tcsetattr(fd, when, &settings) != 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "tcsetattr");
  }
}

}  // namespace

termios rawSettings(const termios& original) {
  termios raw = original;
  // Byte by byte, without echo; IEXTEN off so that Ctrl+V and Ctrl+O reach the program.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  // ISIG stays on: Ctrl+C is the break key and Ctrl+Z suspends. NOFLSH keeps the kernel from
  // throwing away a half-sent frame when one of them arrives; the break discards the keys itself.
  raw.c_lflag |= NOFLSH;
  // Ctrl+S and Ctrl+Q are keys, not flow control; Enter stays CR (13) and Ctrl+J LF (10); all
  // eight bits of every byte arrive, unmarked.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK);
  // Output processing stays: the program sends only printable text and control sequences.
  // A read after poll() returns at least one byte and never waits; 0 then means the end.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Ctrl+\ is an ordinary key rather than a SIGQUIT that would end the run with a core dump.
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  return raw;
}

RawMode::RawMode(int fd) : fd_(fd) {
  if (tcgetattr(fd_, &original_) != 0) {
    throw std::system_error(errno, std::generic_category(), "tcgetattr");
  }
}

RawMode::~RawMode() {
  restore();
}

void RawMode::enter() {
  const termios raw = rawSettings(original_);
  // TCSANOW: keys typed while the program starts are kept for it.
  setAttributes(fd_, TCSANOW, raw);
  active_ = true;
  // tcsetattr succeeds when any one of the changes took; check the ones that matter.
  termios now{};
  if (tcgetattr(fd_, &now) != 0 || (now.c_lflag & (ICANON | ECHO)) != 0 ||
      (now.c_iflag & ICRNL) != 0 || (now.c_lflag & ISIG) == 0) {
    throw std::system_error(EINVAL, std::generic_category(), "raw mode refused");
  }
}

void RawMode::restore() noexcept {
  if (!active_) return;
  active_ = false;
  // A program in the background that changes the terminal is stopped by SIGTTOU; while it gives
  // the terminal back it must not be, so the signal is held off for the moment.
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &previous);
  // TCSAFLUSH: the last frame is sent first, and keys typed after the end do not spill into the
  // shell.
  while (tcsetattr(fd_, TCSAFLUSH, &original_) != 0 && errno == EINTR) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace hosts::terminal
