// The program's use of the machine, read from /proc.
#include "tests/e2e/process_watch.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace e2e {
namespace {

// A /proc file's text, or empty when the process is gone: for the callers here an empty file
// already reads as "nothing known".
std::string fileText(int pid, std::string_view name) {
  return procFileText(pid, name).value_or(std::string());
}

long long statusField(const std::string& status, std::string_view name) {
  const std::size_t at = status.find(std::string(name) + ":");
  if (at == std::string::npos) return 0;
  // strtoll, not stoll: a field cut short reads as 0 rather than throwing.
  return std::strtoll(status.c_str() + at + name.size() + 1, nullptr, 10);
}

}  // namespace

std::optional<std::string> readProcFile(int fd) {
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    close(fd);
    if (n < 0) return std::nullopt;
    return text;
  }
}

std::optional<std::string> procFileText(int pid, std::string_view name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + std::string(name);
  return readProcFile(open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

bool processAlive(int pid) {
  const std::optional<std::string> stat = procFileText(pid, "stat");
  if (!stat) return false;
  const std::size_t close = stat->rfind(')');
  return close != std::string::npos && close + 2 < stat->size() && (*stat)[close + 2] != 'Z';
}

std::chrono::milliseconds untilGone(int pid, std::chrono::milliseconds timeout) {
  const auto start = std::chrono::steady_clock::now();
  while (processAlive(pid) && std::chrono::steady_clock::now() - start < timeout)
    std::this_thread::sleep_for(5ms);
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

std::optional<ProcessUse> processUse(int pid) {
  const std::string stat = fileText(pid, "stat");
  // The command name in parentheses may hold blanks; the fields after it are plain numbers.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 2));
  ProcessUse use;
  fields >> use.state;
  // Fields 4 to 13 (ppid ... cmajflt), then utime and stime, all in clock ticks.
  std::string skipped;
  for (int i = 4; i <= 13; ++i)
    fields >> skipped;
  long long utime = 0;
  long long stime = 0;
  fields >> utime >> stime;
  if (!fields) return std::nullopt;
  const long ticks = sysconf(_SC_CLK_TCK);
  use.cpuMilliseconds = (utime + stime) * 1000 / (ticks > 0 ? ticks : 100);
  const std::string status = fileText(pid, "status");
  use.wakeups = statusField(status, "voluntary_ctxt_switches") +
                statusField(status, "nonvoluntary_ctxt_switches");
  return use;
}

bool blockedInPoll(int pid) {
  // The kernel function the process sleeps in, where the kernel tells it.
  const std::string wchan = fileText(pid, "wchan");
  if (wchan.find("poll") != std::string::npos) return true;
  // Otherwise the system call it is blocked in, where the process may be looked at that closely.
  std::istringstream call(fileText(pid, "syscall"));
  long number = -1;
  if (call >> number) {
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    return number == SYS_ppoll;
  }
  // A kernel that tells neither: asleep is all that can be known.
  if (wchan.empty() || wchan == "0") {
    const std::optional<ProcessUse> use = processUse(pid);
    return use && use->state == 'S';
  }
  return false;
}

RestFigures watchAtRest(int pid, std::chrono::milliseconds window) {
  const std::optional<ProcessUse> start = processUse(pid);
  std::this_thread::sleep_for(window);
  const std::optional<ProcessUse> end = processUse(pid);
  RestFigures figures;
  if (!start || !end || end->state == 'Z') {
    figures.ended = true;
    return figures;
  }
  figures.cpuMilliseconds = end->cpuMilliseconds - start->cpuMilliseconds;
  figures.wakeups = end->wakeups - start->wakeups;
  return figures;
}

std::string nonPrintable(std::string_view text) {
  int row = 1;
  int column = 1;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      ++row;
      column = 1;
      continue;
    }
    if (byte < 32 || byte > 126) {
      return "byte " + std::to_string(byte) + " at row " + std::to_string(row) + ", column " +
             std::to_string(column);
    }
    ++column;
  }
  return {};
}

}  // namespace e2e
