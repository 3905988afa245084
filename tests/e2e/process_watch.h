// End-to-end test support: what the kernel tells about the program under test while it runs (its
// state, the CPU time it has used, how often it was woken), so that a test can tell a program
// that waits in poll() from one that spins or sleeps in a loop; and a check of a pane's text for
// anything a terminal would not show as printable.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace e2e {

using namespace std::chrono_literals;

struct ProcessUse {
  char state = '?';               // R, S, T, Z... as /proc/<pid>/stat gives it
  long long cpuMilliseconds = 0;  // utime + stime
  long long wakeups = 0;          // context switches, voluntary and not
};

// None when the process is gone.
std::optional<ProcessUse> processUse(int pid);

// The whole of a /proc file from the descriptor open on it, which is closed; none when it cannot
// be read. A process can end between the open and the read: the kernel then refuses the read
// (ESRCH), and that is the answer "gone", not an error.
std::optional<std::string> readProcFile(int fd);

// The whole of /proc/<pid>/<name>; none when the process is gone (or never was).
std::optional<std::string> procFileText(int pid, std::string_view name);

// Process ids are reused; this tells whether one still names a live (not a zombie) process.
bool processAlive(int pid);

// How long the process took to end after now, up to the timeout (then still alive).
std::chrono::milliseconds untilGone(int pid, std::chrono::milliseconds timeout = 3s);

// Whether the process sleeps in poll() (or ppoll), as a program waiting for a key or a signal does.
bool blockedInPoll(int pid);

// What a waiting program used over a window of time.
struct RestFigures {
  long long cpuMilliseconds = 0;
  long long wakeups = 0;
  bool ended = false;  // the process went away during the window
};

// Watches the process for the window.
RestFigures watchAtRest(int pid, std::chrono::milliseconds window = 1s);

// The limits a program that waits without spinning keeps to over watchAtRest's default window:
// almost no CPU time, and at most a wake-up (a stray one at the window's start).
inline constexpr long long restCpuLimitMilliseconds = 20;
inline constexpr long long restWakeupLimit = 1;

// The first byte of the text outside 32-126, other than the line ends between rows, with its row
// and column; empty when every byte is printable.
std::string nonPrintable(std::string_view text);

}  // namespace e2e
