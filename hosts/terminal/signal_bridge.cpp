// The signal handlers, the self-pipe and the emergency restore. Everything a handler touches is a
// lock-free atomic or a value set before the handler can run; handlers call only write(),
// tcsetattr() and raise(), which are async-signal-safe.
#include "hosts/terminal/signal_bridge.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "console/break_request.h"
#include "vt/escape_codes.h"

namespace hosts::terminal {

using console::breakRequested;
namespace {

namespace escape = vt::escape;

// The signals whose handlers only record; the main flow acts on them.
constexpr std::array<int, 7> recordedSignals = {SIGINT,  SIGWINCH, SIGTSTP, SIGCONT,
                                                SIGTERM, SIGHUP,   SIGQUIT};
// The signals that end the process at once; only the terminal is seen to on the way.
constexpr std::array<int, 5> fatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The signal bridge's own state: what the handlers can see.
std::atomic<bool> bridgeActive{false};
std::atomic<int> wakeWriteFd{-1};
std::atomic<std::uint32_t> pendingBits{0};
std::atomic<bool> emergencyArmed{false};
int emergencyFd = -1;
termios emergencySettings{};
std::terminate_handler previousTerminate = nullptr;

struct Installed {
  int signal = 0;
  bool installed = false;
  struct sigaction previous {};
};
std::array<Installed, recordedSignals.size() + fatalSignals.size()> installedHandlers{};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

std::uint32_t bitOf(int signal) {
  return std::uint32_t{1} << signal;
}

// The terminal's settings back, from any context, at most once.
void emergencyRestoreNow() {
  if (!emergencyArmed.exchange(false)) return;
  const std::string_view bytes = escape::emergencyRestore;
  [[maybe_unused]] const ssize_t written = write(emergencyFd, bytes.data(), bytes.size());
  tcsetattr(emergencyFd, TCSANOW, &emergencySettings);
}

extern "C" void recordSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGINT) breakRequested.store(true);
  pendingBits.fetch_or(bitOf(signal));
  const int fd = wakeWriteFd.load();
  if (fd >= 0) {
    const char byte = 0;
    // A full pipe already wakes the main flow; the byte may then be dropped.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

// Installed with SA_RESETHAND: after the terminal is given back the signal is raised again and
// does what it would have done (a core dump, usually).
extern "C" void fatalSignal(int signal) {
  emergencyRestoreNow();
  raise(signal);
}

[[noreturn]] void terminateWithRestore() {
  emergencyRestoreNow();
  if (previousTerminate) previousTerminate();
  std::abort();
}

// The flags as the SA_ constants give them, some of which are unsigned; sa_flags is an int that
// holds their bits.
void install(std::size_t slot, int signal, void (*handler)(int), unsigned flags) {
  Installed& entry = installedHandlers[slot];
  entry.signal = signal;
  entry.installed = false;
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0) return;
  // Respect a signal that whoever started the program ignores or handles.
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = static_cast<int>(flags);
  sigemptyset(&action.sa_mask);
  for (int s : recordedSignals)
    sigaddset(&action.sa_mask, s);
  if (sigaction(signal, &action, &entry.previous) == 0) entry.installed = true;
}

void setDefault(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

SignalBridge::SignalBridge() {
  if (bridgeActive.exchange(true)) throw std::logic_error("a signal bridge is already active");
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    bridgeActive = false;
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  wakeWriteFd = wakeWrite_;
  pendingBits = 0;

  std::size_t slot = 0;
  for (int s : recordedSignals)
    install(slot++, s, recordSignal, SA_RESTART);
  for (int s : fatalSignals)
    install(slot++, s, fatalSignal, SA_RESETHAND | SA_NODEFER);
  previousTerminate = std::set_terminate(terminateWithRestore);
}

SignalBridge::~SignalBridge() {
  std::set_terminate(previousTerminate);
  for (Installed& entry : installedHandlers) {
    if (entry.installed) sigaction(entry.signal, &entry.previous, nullptr);
    entry.installed = false;
  }
  wakeWriteFd = -1;
  close(wakeRead_);
  close(wakeWrite_);
  bridgeActive = false;
}

bool SignalBridge::pending() const {
  return pendingBits.load() != 0;
}

PendingSignals SignalBridge::take() {
  // The pipe first, then the flags: a signal in between leaves its byte, which only wakes the
  // next wait early, while the other order could lose the wake-up of a flag that is set.
  char buffer[64];
  while (read(wakeRead_, buffer, sizeof buffer) > 0) {
  }
  const std::uint32_t bits = pendingBits.exchange(0);
  PendingSignals p;
  p.interrupt = (bits & bitOf(SIGINT)) != 0;
  p.resize = (bits & bitOf(SIGWINCH)) != 0;
  p.suspend = (bits & bitOf(SIGTSTP)) != 0;
  p.resume = (bits & bitOf(SIGCONT)) != 0;
  for (int s : {SIGTERM, SIGHUP, SIGQUIT}) {
    if ((bits & bitOf(s)) != 0) {
      p.end = s;
      break;
    }
  }
  return p;
}

void SignalBridge::stopForSuspend() {
  struct sigaction ours {};
  sigaction(SIGTSTP, nullptr, &ours);
  setDefault(SIGTSTP);
  unblock(SIGTSTP);
  // Stops here until SIGCONT. In an orphaned process group the kernel drops the signal instead,
  // as there is no shell to continue it; then the program simply goes on.
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

void SignalBridge::endBy(int signal) {
  setDefault(signal);
  unblock(signal);
  raise(signal);
  // Only if the signal's default action did not end the process.
  _exit(128 + signal);
}

void SignalBridge::armEmergencyRestore(int fd, const termios& original) {
  emergencyArmed = false;
  emergencyFd = fd;
  emergencySettings = original;
  emergencyArmed = true;
}

void SignalBridge::disarmEmergencyRestore() {
  emergencyArmed = false;
}

}  // namespace hosts::terminal
