// The tmux driver: every tmux command is run as a child process with its output collected; the
// pane is polled with a short pause between looks (the test waits, never the program).
#include "tests/e2e/tmux_session.h"

#include "tests/e2e/process_watch.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

constexpr auto pollInterval = 20ms;

// ANSI colour order (black red green yellow blue magenta cyan white) to PC colour numbers.
constexpr int pcFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The environment for tmux, without what would tie it to a tmux the tests themselves run in.
std::vector<std::string> childEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("TMUX=") || entry.starts_with("TMUX_PANE=")) continue;
    env.emplace_back(entry);
  }
  return env;
}

// The null-ended array of C strings that posix_spawn takes; it points into the strings given.
std::vector<char*> cStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Result {
  int status;
  std::string output;
};

Result run(const std::vector<std::string>& arguments) {
  // Close-on-exec, so that the tmux server that a command forks keeps no end of the pipe open
  // (the read below would then wait for it); dup2 onto the child's output clears the flag there.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<std::string> argumentCopy = arguments;
  const std::vector<char*> argv = cStrings(argumentCopy);
  std::vector<std::string> env = childEnvironment();
  const std::vector<char*> envp = cStrings(env);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    throw std::runtime_error(arguments[0] + " could not be started: " + std::strerror(spawned));
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A shell reports "command not found" as 127; posix_spawnp may leave that to the child.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {code, output};
}

// A process that ends the server once the test process has gone, however it went (a crash, a
// timeout's SIGKILL): it waits for the end of a pipe whose other end only the test process holds,
// close-on-exec so that no tmux process keeps it. Returns its process id; hold gets that end.
pid_t startWatchdog(const std::string& server, int& hold) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string script = "read line; exec tmux -L " + server + " kill-server";
  std::vector<std::string> arguments = {"/bin/sh", "-c", script};
  const std::vector<char*> argv = cStrings(arguments);
  std::vector<std::string> env = childEnvironment();
  const std::vector<char*> envp = cStrings(env);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[0]);
  if (spawned != 0) {
    close(pipeFds[1]);
    throw std::runtime_error(std::string("the watchdog could not be started: ") +
                             std::strerror(spawned));
  }
  hold = pipeFds[1];
  return pid;
}

// Whether the process was started with the program's path as one of its arguments.
bool startedWithProgramPath(int pid) {
  std::istringstream arguments(procFileText(pid, "cmdline").value_or(std::string()));
  std::string argument;
  while (std::getline(arguments, argument, '\0')) {
    if (argument == programUnderTest().path) return true;
  }
  return false;
}

std::string uniqueServerName() {
  static std::atomic<int> counter{0};
  return "zandiro-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// The script that the pane runs. The shell keeps its own handlers for the signals that the
// terminal raises from keys (and for the hang-up, unless it is to end with its terminal), so that
// the program alone acts on them: a handled signal goes back to its default across exec, where an
// ignored one would stay ignored. After the program it ignores them while it records the
// settings, since keys still arriving then would otherwise end stty, and it keeps the pane, with
// the screen the program left, open until the server ends; without a terminal left, it ends.
// No core files: SIGQUIT's default action would leave one in the working directory. The shell's
// own messages (the name of the signal that ended the program) go to a file, not over the screen
// the program left; the program's standard error stays on the terminal.
std::string recorderScript(const std::string& directory, bool outlivesHangUp) {
  return std::string("ulimit -c 0; trap : INT TSTP QUIT") + (outlivesHangUp ? " HUP" : "") +
         "; cd " + shellQuoted(directory) +
         " || exit; exec 3>&2 2> shell-messages; stty -g > before; (exec " + programCommand() +
         " 2>&3 3>&-); s=$?; trap '' INT TSTP QUIT; stty -g > after; echo $s > status.new; "
         "mv status.new status; [ -s after ] && exec sleep 600";
}

// The recorder with GNU screen between the pane and the program. Its sockets stay in the working
// directory (screen wants that directory private), and its configuration is written there: erases
// in the terminal's default colours (defbce off, also screen's default), no start-up message, and
// no detaching when the pane is closed, so that no screen session outlives the test.
std::string insideScreenScript(const std::string& directory) {
  return "ulimit -c 0; trap : INT TSTP QUIT HUP; cd " + shellQuoted(directory) +
         " || exit; exec 3>&2 2> shell-messages; mkdir -m 700 screens; printf '%s\\n' "
         "'defbce off' 'startup_message off' 'autodetach off' > screenrc; stty -g > before; "
         "SCREENDIR=\"$PWD/screens\" screen -c screenrc " +
         programCommand() +
         " 2>&3 3>&-; s=$?; trap '' INT TSTP QUIT; stty -g > after; echo $s > status.new; "
         "mv status.new status; [ -s after ] && exec sleep 600";
}

// dash -i with a plain prompt and no start-up file.
std::string jobControlScript(const std::string& directory) {
  return "ulimit -c 0; cd " + shellQuoted(directory) + " || exit; exec env -u ENV PS1='$ ' dash -i";
}

void applySgr(Colour& c, const std::vector<int>& params) {
  if (params.empty()) {
    c = Colour{};
    return;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) {
      c = Colour{};
    } else if (p >= 30 && p <= 37) {
      c.foreground = pcFromAnsi[p - 30];
    } else if (p >= 90 && p <= 97) {
      c.foreground = pcFromAnsi[p - 90] + 8;
    } else if (p == 39) {
      c.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      c.background = pcFromAnsi[p - 40];
    } else if (p >= 100 && p <= 107) {
      c.background = pcFromAnsi[p - 100] + 8;
    } else if (p == 49) {
      c.background = -1;
    } else if (p == 5) {
      c.blink = true;
    } else if (p == 25) {
      c.blink = false;
    } else if (p == 38 || p == 48) {
      // 256-colour and direct-colour forms are not this program's; skip their arguments.
      if (i + 1 < params.size()) i += params[i + 1] == 5 ? std::size_t{2} : std::size_t{4};
    }
  }
}

std::string colourName(int colour) {
  return colour < 0 ? "d" : std::to_string(colour);
}

}  // namespace

PaneScreen parseCapture(std::string_view capture, int width, int height) {
  PaneScreen screen;
  screen.rows.assign(static_cast<std::size_t>(height),
                     std::vector<PaneCell>(static_cast<std::size_t>(width)));
  Colour colour;  // capture-pane carries the attributes on from one line to the next
  std::size_t row = 0;
  std::size_t column = 0;
  for (std::size_t i = 0; i < capture.size() && row < screen.rows.size(); ++i) {
    const char c = capture[i];
    if (c == '\n') {
      ++row;
      column = 0;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t j = i + 2;
      std::vector<int> params;
      int value = 0;
      bool any = false;
      while (j < capture.size() &&
             ((capture[j] >= '0' && capture[j] <= '9') || capture[j] == ';')) {
        if (capture[j] == ';') {
          params.push_back(value);
          value = 0;
          any = false;
        } else {
          value = value * 10 + (capture[j] - '0');
          any = true;
        }
        ++j;
      }
      if (any || !params.empty()) params.push_back(value);
      if (j < capture.size() && capture[j] == 'm') applySgr(colour, params);
      i = j;
    } else if (column < screen.rows[row].size()) {
      screen.rows[row][column++] = PaneCell{c, colour};
    }
  }
  return screen;
}

std::ostream& operator<<(std::ostream& out, const PaneCursor& cursor) {
  return out << "row " << cursor.row << ", column " << cursor.column
             << (cursor.visible ? ", shown" : ", hidden");
}

std::string PaneScreen::rowText(int row) const {
  std::string text;
  for (const PaneCell& cell : rows.at(static_cast<std::size_t>(row - 1)))
    text += cell.character;
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string PaneScreen::textColours(int row) const {
  std::string runs;
  std::optional<Colour> last;
  for (const PaneCell& cell : rows.at(static_cast<std::size_t>(row - 1))) {
    if (cell.character == ' ') continue;
    Colour c = cell.colour;
    if (last && *last == c) continue;
    last = c;
    if (!runs.empty()) runs += ' ';
    runs += colourName(c.foreground) + "/" + colourName(c.background) + (c.blink ? "b" : "");
  }
  return runs;
}

std::string PaneScreen::backgrounds(int row) const {
  std::string runs;
  const auto& cells = rows.at(static_cast<std::size_t>(row - 1));
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t j = i;
    while (j < cells.size() && cells[j].colour.background == cells[i].colour.background)
      ++j;
    if (!runs.empty()) runs += ' ';
    runs += colourName(cells[i].colour.background) + "*" + std::to_string(j - i);
    i = j;
  }
  return runs;
}

std::string PaneScreen::dump() const {
  std::ostringstream out;
  for (std::size_t r = 1; r <= rows.size(); ++r) {
    out << (r < 10 ? " " : "") << r << "|" << rowText(static_cast<int>(r)) << "\n";
  }
  return out.str();
}

TmuxSession::TmuxSession(int width, int height) : TmuxSession(PaneShell::recorder, width, height) {}

TmuxSession::TmuxSession(PaneShell shell, int width, int height)
    : server_(uniqueServerName()), width_(width), height_(height) {
  watchdog_ = startWatchdog(server_, watchdogHold_);
  try {
    std::string pattern = (std::filesystem::temp_directory_path() / "zandiro-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;

    // The pane starts with a placeholder and is respawned with the script once the status line
    // is off, so that the program starts at exactly the size asked for. The script is run by
    // /bin/sh itself, whatever the user's shell (tmux runs a command of several words directly).
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    const std::string script = shell == PaneShell::jobControl ? jobControlScript(directory_)
                               : shell == PaneShell::insideScreen
                                   ? insideScreenScript(directory_)
                                   : recorderScript(directory_, shell == PaneShell::recorder);
    tmux({"new-session", "-d", "-s", "e2e", "-x", w, "-y", h, "exec sleep 600", ";", "set", "-g",
          "status", "off"});
    tmux({"resize-window", "-t", "e2e", "-x", w, "-y", h, ";", "respawn-pane", "-k", "-t", "e2e",
          "/bin/sh", "-c", script});
    if (shell == PaneShell::jobControl) {
      typeCommand("stty -g > before; " + programCommand());
    }
  } catch (...) {
    endServer();
    throw;
  }
}

TmuxSession::~TmuxSession() {
  endServer();
}

void TmuxSession::endServer() noexcept {
  // The pane's shell may outlive the hang-up that kill-server brings and record the program's end
  // in the working directory; it is waited for before the directory goes, and ended (with the
  // program, should that hang) when it takes too long.
  int shell = 0;
  int program = 0;
  try {
    shell = std::stoi(tmux({"display", "-p", "-t", "e2e", "#{pane_pid}"}));
    program = programPid();
  } catch (...) {
    // No pane left.
  }
  try {
    run({"tmux", "-L", server_, "kill-server"});
  } catch (...) {
    // The server may have ended with its last pane.
  }
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (shell > 0 && processAlive(shell) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(5ms);
  for (const int pid : {program, shell}) {
    if (pid > 0 && processAlive(pid)) kill(pid, SIGKILL);
  }
  if (watchdogHold_ >= 0) {
    close(watchdogHold_);
    watchdogHold_ = -1;
    while (waitpid(watchdog_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"tmux", "-L", server_, "-f", "/dev/null"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const Result r = run(all);
  if (r.status != 0) {
    throw std::runtime_error("tmux " + arguments.front() + " failed (status " +
                             std::to_string(r.status) + "): " + r.output);
  }
  return r.output;
}

void TmuxSession::type(std::string_view text) {
  tmux({"send-keys", "-t", "e2e", "-l", std::string(text)});
}

void TmuxSession::press(std::string_view key) {
  tmux({"send-keys", "-t", "e2e", std::string(key)});
}

void TmuxSession::paste(std::string_view bytes) {
  pasteBuffer(bytes, false);
}

void TmuxSession::pasteBracketed(std::string_view bytes) {
  pasteBuffer(bytes, true);
}

void TmuxSession::pasteBuffer(std::string_view bytes, bool bracketed) {
  const std::string file = (std::filesystem::path(directory_) / "paste").string();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::string> arguments = {"load-buffer", "-b", "e2e", file,  ";",  "paste-buffer",
                                        "-d",          "-r", "-b",  "e2e", "-t", "e2e"};
  if (bracketed) arguments.push_back("-p");
  tmux(arguments);
}

void TmuxSession::sendBytes(std::string_view bytes) {
  std::vector<std::string> arguments = {"send-keys", "-t", "e2e", "-H"};
  constexpr std::string_view digits = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    arguments.push_back({digits[byte >> 4], digits[byte & 15]});
  }
  tmux(arguments);
}

void TmuxSession::typeCommand(std::string_view line) {
  type(line);
  press("Enter");
}

PaneScreen TmuxSession::capture() {
  return parseCapture(tmux({"capture-pane", "-p", "-e", "-N", "-t", "e2e"}), width_, height_);
}

std::string TmuxSession::captureText() {
  return tmux({"capture-pane", "-p", "-N", "-t", "e2e"});
}

PaneCursor TmuxSession::cursor() {
  std::istringstream in(
      tmux({"display", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y} #{cursor_flag}"}));
  int x = 0;
  int y = 0;
  int flag = 0;
  in >> x >> y >> flag;
  return PaneCursor{y + 1, x + 1, flag != 0};
}

bool TmuxSession::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const PaneScreen s = capture();
    for (int r = 1; r <= height_; ++r) {
      if (s.rowText(r).find(text) != std::string::npos) return true;
    }
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(pollInterval);
  }
}

bool TmuxSession::waitForCursor(const PaneCursor& expected, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (cursor() == expected) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(pollInterval);
  }
}

bool TmuxSession::waitForRow(int row, std::string_view text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (capture().rowText(row) == text) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(pollInterval);
  }
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::string status = fileText("status");
    if (!status.empty()) return std::stoi(status);
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(pollInterval);
  }
}

std::string TmuxSession::settingsBefore() {
  return fileText("before");
}

std::string TmuxSession::settingsAfter() {
  return fileText("after");
}

int TmuxSession::programPid() {
  const int shell = std::stoi(tmux({"display", "-p", "-t", "e2e", "#{pane_pid}"}));
  // The program is the shell's child that was started with the program's path among its
  // arguments: the program itself, or the emulator running it. The shell's own children before
  // their exec carry the shell's arguments, where the path stands inside a longer script.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int pid = std::stoi(name);
    if (!startedWithProgramPath(pid)) continue;
    // Any process on the machine may end while it is looked at; then it is not the program.
    const std::optional<std::string> read = procFileText(pid, "stat");
    if (!read) continue;
    const std::string& stat = *read;
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    if (parent == shell && state != 'Z') return pid;
  }
  return 0;
}

bool TmuxSession::waitUntilResting(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  const int pid = programPid();
  if (pid == 0) return false;
  // The bytes the terminal holds for the program, not yet read.
  const int tty = open(paneTty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int quietLooks = 0;
  long long lastCpu = -1;
  bool resting = false;
  for (;;) {
    int unread = 0;
    if (tty >= 0 && ioctl(tty, FIONREAD, &unread) != 0) unread = 0;
    const std::optional<ProcessUse> use = processUse(pid);
    if (!use || use->state == 'Z') break;
    const bool quiet = unread == 0 && blockedInPoll(pid) && use->cpuMilliseconds == lastCpu;
    lastCpu = use->cpuMilliseconds;
    quietLooks = quiet ? quietLooks + 1 : 0;
    if (quietLooks >= 3) {
      resting = true;
      break;
    }
    if (std::chrono::steady_clock::now() > end) break;
    std::this_thread::sleep_for(pollInterval);
  }
  if (tty >= 0) close(tty);
  return resting;
}

std::string TmuxSession::paneTty() {
  std::string name = tmux({"display", "-p", "-t", "e2e", "#{pane_tty}"});
  while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
    name.pop_back();
  return name;
}

bool TmuxSession::mouseReporting() {
  const std::string flags =
      tmux({"display", "-p", "-t", "e2e", "#{mouse_any_flag}#{mouse_utf8_flag}#{mouse_sgr_flag}"});
  return flags.find('1') != std::string::npos;
}

void TmuxSession::killPane() {
  tmux({"kill-pane", "-t", "e2e"});
}

void TmuxSession::resize(int width, int height) {
  tmux({"resize-window", "-t", "e2e", "-x", std::to_string(width), "-y", std::to_string(height)});
  width_ = width;
  height_ = height;
}

std::string TmuxSession::fileText(const std::string& name) const {
  std::ifstream in(std::filesystem::path(directory_) / name);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

std::string shellQuoted(std::string_view text) {
  std::string q = "'";
  for (char c : text) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

std::string programCommand() {
  const ProgramUnderTest& program = programUnderTest();
  std::string words;
  for (const std::string& word : program.runner)
    words += shellQuoted(word) + " ";
  return words + shellQuoted(program.path);
}

}  // namespace e2e
