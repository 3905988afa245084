// The benchmark of zandiro.exe under Wine: the figures of the Linux benchmark that apply to the
// Windows program, measured with Wine's console on a pseudo-terminal of 80x25, against the least a
// Windows console program does there (bench/wine/console_baseline.c), in the same run. It asserts
// nothing and is not part of the test suite; bench/run-wine-benchmark builds and runs it.
//
// Under Wine a console program is three processes: the program, Wine's console (conhost.exe, which
// draws on the terminal) and the Wine server, which carries every console call between them. CPU
// is counted for each, from the scheduler's account of all their threads.
//
// Usage: zandiro_wine_benchmark <prefix> <zandiro.exe> <baseline.exe>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/scripted_host.h"
#include "flow/screens.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int startUpRounds = 21;
constexpr auto idleWindow = 10s;
const std::string titleText = "PRESS <ENTER> TO CONTINUE";

std::string prefix;

std::optional<std::string> fileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the scheduler counted for a process: CPU time and context switches of all its threads.
struct Use {
  std::int64_t cpuNanoseconds = 0;
  std::int64_t switches = 0;
  Use& operator+=(const Use& other) {
    cpuNanoseconds += other.cpuNanoseconds;
    switches += other.switches;
    return *this;
  }
};

Use useOf(int pid) {
  Use use;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return use;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = tasks + "/" + entry->d_name;
    if (const auto schedstat = fileText(task + "/schedstat")) {
      use.cpuNanoseconds += std::stoll(*schedstat);
    }
    if (const auto status = fileText(task + "/status")) {
      std::istringstream lines(*status);
      for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("voluntary_ctxt_switches:") ||
            line.starts_with("nonvoluntary_ctxt_switches:")) {
          use.switches += std::stoll(line.substr(line.find(':') + 1));
        }
      }
    }
  }
  closedir(dir);
  return use;
}

// Every process on the machine, with its session and its command line.
struct Process {
  int pid;
  int session;
  std::string commandLine;
  std::string environment;
};

std::vector<Process> processes() {
  std::vector<Process> all;
  DIR* dir = opendir("/proc");
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string base = "/proc/" + name;
    const auto stat = fileText(base + "/stat");
    if (!stat) continue;
    std::istringstream rest(stat->substr(stat->rfind(')') + 2));
    char state = 0;
    int parent = 0;
    int group = 0;
    int session = 0;
    rest >> state >> parent >> group >> session;
    if (state == 'Z') continue;
    all.push_back({std::stoi(name), session, fileText(base + "/cmdline").value_or(""),
                   fileText(base + "/environ").value_or("")});
  }
  closedir(dir);
  return all;
}

// The Wine server of the benchmark's prefix.
int wineServer() {
  const std::string mark = std::string("WINEPREFIX=") + prefix + '\0';
  for (const Process& p : processes()) {
    if (p.commandLine.find("wineserver") != std::string::npos &&
        p.environment.find(mark) != std::string::npos) {
      return p.pid;
    }
  }
  return 0;
}

// A Windows program under Wine on a pseudo-terminal of 80x25, the session leader of its own
// session, which Wine's console joins.
class Run {
 public:
  explicit Run(const std::vector<std::string>& argv) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      setenv("WINEPREFIX", prefix.c_str(), 1);
      setenv("WINEDEBUG", "-all", 1);
      setenv("WINEDLLOVERRIDES", "winebus.sys,wineusb.sys=d", 1);
      setenv("TERM", "xterm", 1);
      unsetenv("DISPLAY");
      std::vector<char*> args;
      args.push_back(const_cast<char*>("wine"));
      for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp("wine", args.data());
      _exit(127);
    }
  }
  ~Run() {
    for (const Process& p : processes()) {
      if (p.session == pid_) kill(p.pid, SIGKILL);
    }
    close(master_);
    waitpid(pid_, nullptr, 0);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Clock::time_point started() const { return started_; }
  int pid() const { return pid_; }

  // The program and Wine's console, together.
  Use use() const {
    Use use;
    for (const Process& p : processes()) {
      if (p.session == pid_) use += useOf(p.pid);
    }
    return use;
  }
  Use consoleUse() const {
    Use use;
    for (const Process& p : processes()) {
      if (p.session == pid_ && p.pid != pid_) use += useOf(p.pid);
    }
    return use;
  }

  // Reads what the terminal shows until the text has come; the time it came.
  Clock::time_point waitFor(const std::string& text, std::chrono::milliseconds timeout = 30s) {
    const auto end = Clock::now() + timeout;
    while (seen_.find(text, searchFrom_) == std::string::npos) {
      if (Clock::now() > end) throw std::runtime_error("\"" + text + "\" did not come");
      readWithin(50ms);
    }
    searchFrom_ = seen_.find(text, searchFrom_) + text.size();
    return Clock::now();
  }
  // Reads until the terminal has been silent for the time given; the time of the last byte.
  Clock::time_point waitQuiet(std::chrono::milliseconds quiet) {
    Clock::time_point last = Clock::now();
    while (readWithin(quiet))
      last = Clock::now();
    return last;
  }
  void send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) throw std::runtime_error("write failed");
  }

 private:
  bool readWithin(std::chrono::milliseconds timeout) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int pid_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  std::string seen_;
  std::size_t searchFrom_ = 0;
};

template <typename T>
T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

double micro(std::int64_t ns) {
  return static_cast<double>(ns) / 1000.0;
}
double milli(std::int64_t ns) {
  return static_cast<double>(ns) / 1e6;
}

// The title screen's characters, row after row, for the baseline to write: the program's screen
// on the scripted host where it first waits for a key.
std::string titleCharacters() {
  console::ScriptedHost host{console::Script()};
  console::Screen title;
  host.observer = [&title](const console::Screen& s) { title = s; };
  console::Console console(host);
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd&) {
    // waiting: no key is left
  }
  std::string text;
  for (const auto& row : title.cells) {
    for (const console::Cell& cell : row)
      text += cell.character;
  }
  return text;
}

struct StartUps {
  std::vector<std::int64_t> wall;
  std::vector<std::int64_t> cpu;  // the program and its console
  std::vector<std::int64_t> serverCpu;
};

void startOnce(const std::vector<std::string>& argv, StartUps& into) {
  const int server = wineServer();
  const Use serverBefore = useOf(server);
  Run run(argv);
  const Clock::time_point title = run.waitFor(titleText);
  into.wall.push_back(
      std::chrono::duration_cast<std::chrono::nanoseconds>(title - run.started()).count());
  into.cpu.push_back(run.use().cpuNanoseconds);
  into.serverCpu.push_back(useOf(server).cpuNanoseconds - serverBefore.cpuNanoseconds);
}

struct Idle {
  std::string label;
  Use program;
  Use console;
  Use server;
};

Idle watchIdle(Run& run, const std::string& label) {
  run.waitQuiet(500ms);
  const int server = wineServer();
  const Use program0 = useOf(run.pid());
  const Use console0 = run.consoleUse();
  const Use server0 = useOf(server);
  std::this_thread::sleep_for(idleWindow);
  Idle idle{label, useOf(run.pid()), run.consoleUse(), useOf(server)};
  idle.program.cpuNanoseconds -= program0.cpuNanoseconds;
  idle.program.switches -= program0.switches;
  idle.console.cpuNanoseconds -= console0.cpuNanoseconds;
  idle.console.switches -= console0.switches;
  idle.server.cpuNanoseconds -= server0.cpuNanoseconds;
  idle.server.switches -= server0.switches;
  return idle;
}

struct Keys {
  std::vector<std::int64_t> programCpu;
  std::vector<std::int64_t> consoleCpu;
  std::vector<std::int64_t> serverCpu;
  std::vector<std::int64_t> wall;  // from the key sent to the last byte of its drawing
};

// Sends each key once the drawing of the one before has been silent for a while.
void typeKeys(Run& run, const std::string& keys, Keys& into) {
  const int server = wineServer();
  for (const char key : keys) {
    run.waitQuiet(150ms);
    const Use program0 = useOf(run.pid());
    const Use console0 = run.consoleUse();
    const Use server0 = useOf(server);
    const Clock::time_point sent = Clock::now();
    run.send(std::string(1, key));
    const Clock::time_point last = run.waitQuiet(150ms);
    into.wall.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(last - sent).count());
    into.programCpu.push_back(useOf(run.pid()).cpuNanoseconds - program0.cpuNanoseconds);
    into.consoleCpu.push_back(run.consoleUse().cpuNanoseconds - console0.cpuNanoseconds);
    into.serverCpu.push_back(useOf(server).cpuNanoseconds - server0.cpuNanoseconds);
  }
}

void printIdle(const Idle& i) {
  const double seconds = std::chrono::duration<double>(idleWindow).count();
  std::printf(
      "| CPU per idle second, %s (%.0f s): the program; Wine's console; the Wine server | %.4f "
      "ms/s "
      "(%lld switches); %.4f ms/s (%lld); %.4f ms/s (%lld) |\n",
      i.label.c_str(), seconds, milli(i.program.cpuNanoseconds) / seconds,
      static_cast<long long>(i.program.switches), milli(i.console.cpuNanoseconds) / seconds,
      static_cast<long long>(i.console.switches), milli(i.server.cpuNanoseconds) / seconds,
      static_cast<long long>(i.server.switches));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: zandiro_wine_benchmark <prefix> <zandiro.exe> <baseline.exe>\n", stderr);
    return 2;
  }
  prefix = argv[1];
  const std::string program = argv[2];
  const std::vector<std::string> baseline = {argv[3], titleCharacters()};

  // One Wine server for the whole run, as a user's session has once anything runs.
  const std::string persistent = "WINEPREFIX='" + prefix + "' wineserver -p";
  if (std::system(persistent.c_str()) != 0) {
    std::fputs("zandiro_wine_benchmark: no Wine server of its own for the prefix\n", stderr);
    return 1;
  }

  // What the server spends with no program running: Wine's own services of the prefix.
  Idle serverAlone{"nothing running", {}, {}, useOf(wineServer())};
  std::this_thread::sleep_for(idleWindow);
  {
    const Use now = useOf(wineServer());
    serverAlone.server.cpuNanoseconds = now.cpuNanoseconds - serverAlone.server.cpuNanoseconds;
    serverAlone.server.switches = now.switches - serverAlone.server.switches;
  }

  StartUps programStarts;
  StartUps baselineStarts;
  for (int i = 0; i < startUpRounds; ++i) {
    startOnce({program}, programStarts);
    startOnce(baseline, baselineStarts);
  }

  std::vector<Idle> idle;
  Keys programKeys;
  {
    Run run({program});
    run.waitFor(titleText);
    idle.push_back(watchIdle(run, "title screen"));
    typeKeys(run, "\r", programKeys);
    run.waitFor("Your choice (D/A/Q)?");
    idle.push_back(watchIdle(run, "menu prompt"));
    typeKeys(run, "D\rMAK\r", programKeys);
    run.waitFor(titleText);
    idle.push_back(watchIdle(run, "key wait (cause list)"));
    typeKeys(run, "xA\r", programKeys);
    run.waitFor("pCO2 =");
    idle.push_back(watchIdle(run, "value entry"));
    typeKeys(run, "30\r7.30\r140\r100\r15\r\r", programKeys);
    run.waitFor("Your choice (D/A/Q)?");
  }
  Keys baselineKeys;
  {
    Run run(baseline);
    run.waitFor(titleText);
    idle.push_back(watchIdle(run, "the C program's wait"));
    typeKeys(run, "D\rMAK\rxA\r30\r7.30\r140\r100\r15\r\r", baselineKeys);
  }
  idle.push_back(serverAlone);
  std::system(("WINEPREFIX='" + prefix + "' wineserver -k").c_str());

  std::printf("| Figure | zandiro.exe | C program |\n|---|---|---|\n");
  std::printf(
      "| Start-up, exec of wine to the title on the terminal, wall, median of %d | %.0f ms | "
      "%.0f ms |\n",
      startUpRounds, milli(median(programStarts.wall)), milli(median(baselineStarts.wall)));
  std::printf("| Start-up, CPU of the program and Wine's console, median | %.0f ms | %.0f ms |\n",
              milli(median(programStarts.cpu)), milli(median(baselineStarts.cpu)));
  std::printf("| Start-up, CPU of the Wine server, median | %.1f ms | %.1f ms |\n",
              milli(median(programStarts.serverCpu)), milli(median(baselineStarts.serverCpu)));
  std::printf(
      "| Key, CPU of the program, median of %zu keys (C program: %zu) | %.0f us | %.0f us |\n",
      programKeys.programCpu.size(), baselineKeys.programCpu.size(),
      micro(median(programKeys.programCpu)), micro(median(baselineKeys.programCpu)));
  std::printf("| Key, CPU of Wine's console, median | %.0f us | %.0f us |\n",
              micro(median(programKeys.consoleCpu)), micro(median(baselineKeys.consoleCpu)));
  std::printf("| Key, CPU of the Wine server, median | %.0f us | %.0f us |\n",
              micro(median(programKeys.serverCpu)), micro(median(baselineKeys.serverCpu)));
  std::printf(
      "| Key, wall from the key sent to the last byte drawn, median | %.2f ms | %.2f ms |\n",
      milli(median(programKeys.wall)), milli(median(baselineKeys.wall)));
  std::printf(
      "| Key, CPU of the program, max | %.0f us | %.0f us |\n",
      micro(*std::max_element(programKeys.programCpu.begin(), programKeys.programCpu.end())),
      micro(*std::max_element(baselineKeys.programCpu.begin(), baselineKeys.programCpu.end())));
  std::printf("\n| Waiting | |\n|---|---|\n");
  for (const Idle& i : idle)
    printIdle(i);
  return 0;
}
