// The terminal host's main flow: frames out, keys in, and the signals acted on between them.
#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>

#include "console/break_request.h"
#include "console/program_end.h"
#include "vt/escape_codes.h"

namespace hosts::terminal {

using console::columns;
using console::EndReason;
using console::Key;
using console::ProgramEnd;
using console::rows;
using console::Screen;
namespace {

using vt::Clock;
namespace escape = vt::escape;

[[noreturn]] void terminalGone() {
  throw ProgramEnd{EndReason::inputGone};
}

bool hangUp(short revents) {
  return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Milliseconds from now to the decoder's deadline, rounded up so that the wait never ends early;
// -1 (wait for ever) when there is none.
int timeoutUntil(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

TerminalHost::TerminalHost(int input, int output)
    : input_(input), output_(output), rawMode_(input) {
  takeTerminal();
  readSize();
}

TerminalHost::~TerminalHost() {
  finish();
}

void TerminalHost::draw(const Screen& screen) {
  const std::string frame = vt::renderFrame(display_, screen);
  if (!frame.empty()) send(frame);
}

void TerminalHost::drawTooSmall(int windowColumns, int windowRows) {
  send(vt::renderTooSmall(display_, windowColumns, windowRows));
}

bool TerminalHost::nextKeyWaiting() {
  if (decoder_.hasKey()) return true;
  // Input is read only while no decoded key waits, so that a flood of typing stays in the
  // terminal's buffer instead of piling up here. An unfinished sequence is given up only when
  // the terminal has nothing more for it.
  if (inputWithin(0)) {
    readInput();
  } else {
    decoder_.expire(Clock::now());
  }
  return decoder_.hasKey();
}

// Only a key already decoded: what the terminal has sent since is read by keyWaiting, or by the
// wait that the line editor goes into when this finds none, which returns at once when there is
// input; looking here as well would cost every typed key one more poll().
std::optional<Key> TerminalHost::nextKey() {
  return decoder_.next();
}

void TerminalHost::waitForKey() {
  if (breakReport_.takeUnreported()) return;
  for (;;) {
    if (serviceSignals()) {
      breakReport_.markReported();
      return;
    }
    // A key decoded while the terminal is too small ends the wait too; WindowHost drops it.
    if (decoder_.hasKey()) return;

    pollfd fds[2] = {{input_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutUntil(decoder_.deadline()));
    if (ready < 0) {
      if (errno == EINTR) continue;  // the signal's byte is in the pipe; looked at above
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (ready == 0) {
      decoder_.expire(Clock::now());
      continue;
    }
    // A wake-up byte is always taken out of the pipe, also one whose signal was acted on
    // already (it arrived while the flags were being taken); left there, it would make every
    // poll() return at once.
    if ((fds[1].revents & POLLIN) != 0 && actOn(signals_.take())) {
      breakReport_.markReported();
      return;
    }
    // Input before a hang-up is still read; the read then sees the end.
    if ((fds[0].revents & POLLIN) != 0) {
      readInput();
    } else if (hangUp(fds[0].revents)) {
      terminalGone();
    }
  }
}

void TerminalHost::discardTypeAhead() {
  tcflush(input_, TCIFLUSH);
  decoder_.clear();
}

bool TerminalHost::serviceSignals() {
  if (!signals_.pending()) return false;
  return actOn(signals_.take());
}

bool TerminalHost::actOn(const PendingSignals& p) {
  if (p.end != 0) {
    finish();
    signals_.endBy(p.end);
  }
  bool interrupt = p.interrupt;
  // A Ctrl+Z that comes together with the break is dropped: the break ends the run (at once in an
  // entry, at the next key in a key wait), and handing the terminal over and taking it back first
  // would only put a frame between the user and the end. (Under a flood of typing a Ctrl+S in
  // that moment has been seen, on a loaded Linux machine, to leave the terminal's output stopped
  // after raw mode was back, and the repaint waiting on it for ever.)
  if (p.suspend && !interrupt) {
    interrupt = suspend();
  } else if (p.resume) {
    // Continued without a Ctrl+Z first (a SIGSTOP from outside): the shell may have had the
    // terminal meanwhile.
    resume();
  } else if (p.resize) {
    readSize();
  }
  return interrupt;
}

bool TerminalHost::suspend() {
  HandBack cursor = handBack();
  cursor.lineEnd = false;  // the program goes on; fg brings its screen back
  giveBack(cursor);
  signals_.stopForSuspend();
  // Continued: the SIGCONT that woke the program is answered here, and what else arrived while
  // it was stopped is acted on. A signal that ends it ends it now, without taking the terminal
  // again: kill %1 sends a stopped job SIGTERM and then SIGCONT, and a shell that goes away
  // sends its stopped jobs SIGHUP and SIGCONT.
  const PendingSignals meanwhile = signals_.take();
  if (meanwhile.end != 0) {
    finish();
    signals_.endBy(meanwhile.end);
  }
  resume();
  return meanwhile.interrupt;
}

void TerminalHost::takeTerminal() {
  rawMode_.enter();
  SignalBridge::armEmergencyRestore(input_, rawMode_.original());
  // The program never asks for mouse reports, but a program that ended without switching them off
  // leaves the terminal sending one for every click. The decoder reads those whole and drops
  // them; switched off, they also stop taking the mouse from the user, who can select text with
  // it again, and stop coming to the shell after the program as stray characters. Again after a
  // suspend, since what ran meanwhile may have switched them on. They are not switched back on at
  // the end: whether they were on is nothing a terminal tells without a query that the Linux
  // console does not answer, and a shell has no use for them.
  //
  // Bracketed paste on, so that a paste comes marked as one and its Tabs and line breaks end the
  // values it holds (console/paste.h); again after a suspend, since the shell turns it off before
  // it runs a command.
  std::string bytes(escape::mouseReportsOff);
  bytes += escape::bracketedPasteOn;
  sendQuietly(bytes);  // a terminal gone shows at the first read or frame
}

void TerminalHost::resume() {
  takeTerminal();
  readSize();
}

void TerminalHost::giveBack(const HandBack& cursor) noexcept {
  if (rawMode_.active()) {
    // Bracketed paste off first: whatever runs next, the shell or a program after Q, would get
    // every paste wrapped in its brackets.
    std::string bytes(escape::bracketedPasteOff);
    bytes += vt::renderGiveBack(display_, cursor.row, cursor.column);
    // On row 25 the line end scrolls the terminal by one row.
    if (cursor.lineEnd) bytes += escape::newLine;
    sendQuietly(bytes);
  }
  rawMode_.restore();
  SignalBridge::disarmEmergencyRestore();
}

void TerminalHost::readSize() {
  winsize size{};
  if (ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    windowIs(size.ws_col, size.ws_row);
  } else {
    // A terminal that does not tell its size is taken to be large enough.
    windowIs(columns, rows);
  }
}

void TerminalHost::readInput() {
  std::uint8_t buffer[4096];
  const ssize_t n = read(input_, buffer, sizeof buffer);
  if (n > 0) {
    // Bytes that were already waiting when the host came to read them count as having come in
    // time: a sequence cut by the end of a read joins its rest even when the program spent longer
    // than the Esc timeout on the keys before it. Only a terminal that stays silent ends one.
    Clock::time_point now = Clock::now();
    const std::optional<Clock::time_point> deadline = decoder_.deadline();
    if (deadline && now >= *deadline) now = *deadline - Clock::duration{1};
    for (ssize_t i = 0; i < n; ++i)
      decoder_.feed(buffer[i], now);
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // 0: the end of input; EIO: the terminal has hung up.
  terminalGone();
}

bool TerminalHost::inputWithin(int timeout) {
  pollfd fd{input_, POLLIN, 0};
  const int ready = poll(&fd, 1, timeout);
  if (ready <= 0) return false;
  if ((fd.revents & POLLIN) != 0) return true;
  if (hangUp(fd.revents)) terminalGone();
  return false;
}

void TerminalHost::send(std::string_view bytes) {
  if (!sendQuietly(bytes)) terminalGone();
}

bool TerminalHost::sendQuietly(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = write(output_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // Someone else made the terminal non-blocking; wait until it takes more.
      pollfd fd{output_, POLLOUT, 0};
      if (poll(&fd, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace hosts::terminal
