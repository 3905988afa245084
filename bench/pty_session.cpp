// Driving a child through its pseudo-terminal and reading its accounts in /proc.
#include "bench/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <stdexcept>

namespace bench {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::int64_t monotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// The CPU time in nanoseconds, user and system together (the first field of schedstat); -1 when
// the process is gone. Plain system calls only, so that a forked child may use it before exec.
std::int64_t cpuNanoseconds(const char* schedstatPath) {
  const int fd = open(schedstatPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[64];
  const ssize_t n = read(fd, text, sizeof text);
  close(fd);
  if (n <= 0) return -1;
  std::int64_t ns = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
    ns = ns * 10 + (text[i] - '0');
  return ns;
}

std::int64_t cpuNanoseconds(pid_t pid) {
  return cpuNanoseconds(("/proc/" + std::to_string(pid) + "/schedstat").c_str());
}

// The text of /proc/<pid>/<name>, empty when the process has gone. Read with read(2): a process
// that ends between the open and the read makes the read fail, which is an answer, not an error
// (a file stream would throw there).
std::string procText(pid_t pid, const char* name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      close(fd);
      return n < 0 ? std::string() : text;
    }
  }
}

// The fields of /proc/<pid>/stat after the command name; field 3 (the state) comes first.
std::vector<std::string> statFields(pid_t pid) {
  const std::string all = procText(pid, "stat");
  std::vector<std::string> fields;
  const std::size_t close = all.rfind(')');
  if (close == std::string::npos) return fields;
  std::istringstream rest(all.substr(close + 1));
  for (std::string f; rest >> f;)
    fields.push_back(f);
  return fields;
}

char processState(pid_t pid) {
  const auto f = statFields(pid);
  return f.empty() ? '?' : f[0][0];
}

std::int64_t cpuTicks(pid_t pid) {
  const auto f = statFields(pid);
  if (f.size() < 13) return -1;
  return std::stoll(f[11]) + std::stoll(f[12]);  // utime and stime: fields 14 and 15
}

std::int64_t voluntaryContextSwitches(pid_t pid) {
  std::istringstream in(procText(pid, "status"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoll(line.substr(24));
  }
  return -1;
}

struct Child {
  pid_t forked = -1;   // the process forkpty made
  pid_t program = -1;  // the program watched: the same, or the launcher's child
  int master = -1;
  int report = -1;  // the launcher's reports, when there is one
  std::string output;
  SteadyClock::time_point lastRead;
  bool ended = false;  // every end of the terminal's other side is closed
};

// Where the forked child stood when it was about to exec.
struct ExecStamp {
  std::int64_t monotonic = 0;
  std::int64_t cpu = 0;
};

Child spawn(const std::vector<std::string>& argv, int stampFd, int reportFd) {
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Child child;
  child.forked = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.forked < 0) throw std::runtime_error("forkpty failed");
  if (child.forked == 0) {
    setenv("TERM", "xterm", 1);
    if (stampFd >= 0) {
      const ExecStamp stamp{monotonicNow(), cpuNanoseconds("/proc/self/schedstat")};
      if (write(stampFd, &stamp, sizeof stamp) != sizeof stamp) _exit(126);
    }
    execv(args[0], args.data());
    _exit(127);
  }
  child.program = child.forked;
  child.report = reportFd;
  return child;
}

// Reads what is there within the timeout; false when nothing came.
bool readSome(Child& child, int timeoutMs) {
  pollfd fd{child.master, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(child.master, buffer, sizeof buffer);
  if (n > 0) {
    child.output.append(buffer, static_cast<std::size_t>(n));
    child.lastRead = SteadyClock::now();
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  child.ended = true;  // EIO: every process has closed the terminal
  return false;
}

// Reads until the program has been quiet for a while and sleeps, waiting for a key.
void settle(Child& child) {
  constexpr int quietMs = 20;
  while (!child.ended) {
    if (readSome(child, quietMs)) continue;
    if (child.ended) return;
    const char state = processState(child.program);
    if (state == 'S' || state == 'Z' || state == '?') return;
  }
}

IdleWatch watchIdle(Child& child, const std::string& label, double seconds) {
  IdleWatch w;
  w.label = label;
  const std::size_t bytesBefore = child.output.size();
  const std::int64_t cpu0 = cpuNanoseconds(child.program);
  const std::int64_t ticks0 = cpuTicks(child.program);
  const std::int64_t wake0 = voluntaryContextSwitches(child.program);
  const auto start = SteadyClock::now();
  const auto limit = std::chrono::duration<double>(seconds);
  while (SteadyClock::now() - start < limit && !child.ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(limit - (SteadyClock::now() - start));
    readSome(child, static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
  }
  w.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  w.cpuNanoseconds = cpuNanoseconds(child.program) - cpu0;
  w.cpuTicks = cpuTicks(child.program) - ticks0;
  w.wakeUps = voluntaryContextSwitches(child.program) - wake0;
  w.bytes = child.output.size() - bytesBefore;
  return w;
}

void sendKey(Child& child, char key) {
  while (write(child.master, &key, 1) != 1) {
    if (errno != EINTR) throw std::runtime_error("write to the program's terminal failed");
  }
}

// The launcher's report lines, read until it closes its end.
std::string readReport(int fd, bool oneLine) {
  std::string text;
  char c;
  while (read(fd, &c, 1) == 1) {
    text += c;
    if (oneLine && c == '\n') break;
  }
  return text;
}

}  // namespace

PtySession runPtySession(const std::vector<std::string>& argv,
                         const std::vector<SessionStep>& session,
                         bool watchIdleSteps,
                         double idleSeconds) {
  int report[2];
  if (pipe(report) != 0) throw std::runtime_error("pipe failed");
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> launch = {MEASURED_LAUNCH_PROGRAM, std::to_string(report[1])};
  launch.insert(launch.end(), argv.begin(), argv.end());
  Child child = spawn(launch, -1, report[0]);
  close(report[1]);
  std::istringstream(readReport(child.report, true).substr(4)) >> child.program;

  PtySession result;
  bool firstKey = true;
  settle(child);
  for (const SessionStep& step : session) {
    for (char key : step.keys) {
      if (child.ended) break;
      if (firstKey) {
        result.titleBytes = child.output;
        firstKey = false;
      }
      const std::int64_t cpu0 = cpuNanoseconds(child.program);
      const std::size_t bytesBefore = child.output.size();
      const auto sent = SteadyClock::now();
      sendKey(child, key);
      settle(child);
      const std::int64_t cpu1 = cpuNanoseconds(child.program);
      if (cpu0 >= 0 && cpu1 >= 0) result.keyCpuNanoseconds.push_back(cpu1 - cpu0);
      if (child.output.size() > bytesBefore)
        result.keyWallNanoseconds.push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(child.lastRead - sent).count());
    }
    if (watchIdleSteps && !step.idleLabel.empty())
      result.idle.push_back(watchIdle(child, step.idleLabel, idleSeconds));
  }
  // A program still running after the last key is ended by closing its terminal.
  const char state = processState(child.program);
  if (!child.ended && state != 'Z' && state != '?') {
    while (readSome(child, 0)) {
    }
    close(child.master);
    child.master = -1;
  }
  while (child.master >= 0 && !child.ended)
    readSome(child, 1000);
  const std::string ending = readReport(child.report, false);
  close(child.report);
  if (child.master >= 0) close(child.master);
  int status = 0;
  waitpid(child.forked, &status, 0);

  std::istringstream in(ending);
  std::string word;
  in >> word >> result.maxRssKiB >> word >> result.exitStatus;
  result.bytesOnTheWire = child.output.size();
  return result;
}

StartUp measureStartUp(const std::vector<std::string>& argv, std::size_t expectedBytes) {
  int stamp[2];
  if (pipe2(stamp, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  Child child = spawn(argv, stamp[1], -1);
  close(stamp[1]);
  ExecStamp execAt{};
  if (read(stamp[0], &execAt, sizeof execAt) != sizeof execAt)
    throw std::runtime_error("no exec stamp from the child");
  close(stamp[0]);
  while (child.output.size() < expectedBytes && !child.ended)
    readSome(child, 1000);
  StartUp result;
  result.wallNanoseconds = monotonicNow() - execAt.monotonic;
  result.cpuNanoseconds = cpuNanoseconds(child.program) - execAt.cpu;
  close(child.master);  // the terminal hangs up; both programs end on that
  int status = 0;
  waitpid(child.forked, &status, 0);
  return result;
}

}  // namespace bench
