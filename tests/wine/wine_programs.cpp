// The Windows build's programs from the environment, and the console read through the probe.
#include "tests/wine/wine_programs.h"

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace e2e {

// The panes run zandiro.exe under Wine, started by the probe, which records the console around it.
const ProgramUnderTest& programUnderTest() {
  // Built on the first call and kept. If winePrograms() throws for a missing variable, nothing is
  // stored and the next call tries again.
  static const ProgramUnderTest program = [] {
    const wine::WinePrograms& w = wine::winePrograms();
    return ProgramUnderTest{w.zandiro, {w.wineRun, w.prefix, w.probe, "run"}};
  }();
  return program;
}

namespace wine {
namespace {

std::string fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty value counts as unset, since it would otherwise enter the commands as an empty word.
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string(name) +
                             " is not set: tests/wine/run_e2e.sh runs these tests");
  }
  return value;
}

// The low four bits are the foreground and the next four the background: 0x17 gives foreground 7
// on background 1.
Colour colourOf(unsigned attributes) {
  return Colour{static_cast<int>(attributes & 0x0F), static_cast<int>(attributes >> 4 & 0x0F)};
}

}  // namespace

const WinePrograms& winePrograms() {
  // The four fields are all strings filled by position, so this order must follow the struct's; a
  // swap would still compile.
  static const WinePrograms programs{
      fromEnvironment("ZANDIRO_WINE_RUN"), fromEnvironment("ZANDIRO_WINE_PREFIX"),
      fromEnvironment("ZANDIRO_WINE_PROGRAM"), fromEnvironment("ZANDIRO_WINE_PROBE")};
  return programs;
}

ProgramRun runWindowsProgram(const std::string& program, const std::string& arguments) {
  const WinePrograms& w = winePrograms();
  // The arguments go to the shell as they stand, so a caller quotes any word that needs it. popen
  // reads standard output alone, hence the 2>&1.
  const std::string command = shellQuoted(w.wineRun) + " " + shellQuoted(w.prefix) + " " +
                              shellQuoted(program) + " " + arguments + " < /dev/null 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen failed");
  std::string output;
  char buffer[4096];
  // Reads to the end of the output before pclose, so that the command never writes into a closed
  // pipe.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = pclose(pipe);
  // A death by signal is reported the way shells do it: signal 9 gives 137.
  return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

bool pasteIntoConsole(const TmuxSession& session, std::string_view text) {
  const std::string pid = session.fileText("program-pid");
  if (pid.empty()) return false;
  // The quoting keeps a backslash and its letter as two characters through the shell, for the
  // probe to turn into a key.
  return runWindowsProgram(winePrograms().probe, "paste " + pid + " " + shellQuoted(text)).status ==
         0;
}

std::optional<ConsoleView> readConsole(const TmuxSession& session) {
  const std::string pid = session.fileText("program-pid");
  if (pid.empty()) return std::nullopt;
  const ProgramRun dump = runWindowsProgram(winePrograms().probe, "dump " + pid);
  if (dump.status != 0) return std::nullopt;

  // The cursor's line, 25 rows of characters, 25 rows of attributes.
  std::istringstream in(dump.output);
  std::string line;
  ConsoleView view{};
  std::string word;
  std::string shown;
  if (!std::getline(in, line)) return std::nullopt;
  // A line "cursor 6 8 shown" gives row 6, column 8, visible; any other last word means hidden.
  std::istringstream(line) >> word >> view.cursor.row >> view.cursor.column >> shown;
  if (word != "cursor") return std::nullopt;
  view.cursor.visible = shown == "shown";
  std::vector<std::string> texts;
  // The count is tested before getline: the other way round, a 26th line, the first row of
  // attributes, would be read and lost.
  while (texts.size() < 25 && std::getline(in, line))
    texts.push_back(line);
  view.screen.rows.assign(25, std::vector<PaneCell>(80));
  for (std::size_t row = 0; row < 25; ++row) {
    // Each cell has two hex digits of attributes, so a row needs 160. After a dump cut short among
    // the characters, getline fails first and texts.at is not reached.
    if (!std::getline(in, line) || line.size() < 160 || texts.at(row).size() < 80) {
      return std::nullopt;
    }
    for (std::size_t column = 0; column < 80; ++column) {
      // Column 3 (from 0) takes the digits at 6 and 7; "1F" there is colour 15 on 1.
      const unsigned attributes =
          static_cast<unsigned>(std::stoul(line.substr(column * 2, 2), nullptr, 16));
      view.screen.rows[row][column] = PaneCell{texts[row][column], colourOf(attributes)};
    }
  }
  return view;
}

}  // namespace wine
}  // namespace e2e
