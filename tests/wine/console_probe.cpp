// A Windows test helper for the end-to-end tests under Wine: it looks at a console from outside
// the program that uses it, as the tests cannot through the terminal Wine draws it on.
//
//   zandiro_console_probe run PROGRAM   runs PROGRAM in this console, as a shell would, and
//                                       writes into the current folder what the console was
//                                       before it (console-before) and after it (console-after)
//                                       and the program's process id (program-pid); ends with
//                                       the program's exit status
//   zandiro_console_probe dump PID      prints the window of the console of process PID: the
//                                       cursor, then 25 rows of 80 characters, then the same
//                                       rows as their attributes, two hex digits a cell
//
// A console's state is one line: "input-mode 1f7 output-mode 3 cursor 25 shown attributes 7
// code-pages 437 437".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int rows = 25;
constexpr int columns = 80;

std::string stateOf(HANDLE input, HANDLE output) {
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleMode(input, &inputMode) || !GetConsoleMode(output, &outputMode) ||
      !GetConsoleCursorInfo(output, &cursor) || !GetConsoleScreenBufferInfo(output, &info)) {
    return "no console";
  }
  char line[200];
  std::snprintf(line, sizeof line,
                "input-mode %lx output-mode %lx cursor %lu %s attributes %x code-pages %u %u",
                inputMode, outputMode, cursor.dwSize, cursor.bVisible ? "shown" : "hidden",
                info.wAttributes, GetConsoleCP(), GetConsoleOutputCP());
  return line;
}

bool writeFile(const char* name, const std::string& text) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) return false;
  const bool written = std::fputs((text + "\n").c_str(), file) >= 0;
  return std::fclose(file) == 0 && written;
}

// The break key reaches every process of the console; this one waits for its program whatever
// comes.
BOOL WINAPI ignoreBreak(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

int run(const char* program) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  SetConsoleCtrlHandler(ignoreBreak, TRUE);
  if (!writeFile("console-before", stateOf(input, output))) return 120;

  std::string commandLine = std::string("\"") + program + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &started)) {
    std::fprintf(stderr, "zandiro_console_probe: %s could not be started (%lu)\n", program,
                 GetLastError());
    return 121;
  }
  writeFile("program-pid", std::to_string(started.dwProcessId));
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(started.hProcess, &status);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  if (!writeFile("console-after", stateOf(input, output))) return 120;
  return static_cast<int>(status);
}

int dump(DWORD pid) {
  FreeConsole();
  if (!AttachConsole(pid)) {
    std::fprintf(stderr, "zandiro_console_probe: no console of process %lu (%lu)\n", pid,
                 GetLastError());
    return 1;
  }
  const HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  CONSOLE_CURSOR_INFO cursor{};
  static CHAR_INFO cells[rows][columns];
  if (output == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &info) ||
      !GetConsoleCursorInfo(output, &cursor)) {
    std::fputs("zandiro_console_probe: the console cannot be read\n", stderr);
    return 1;
  }
  SMALL_RECT area{info.srWindow.Left, info.srWindow.Top,
                  static_cast<SHORT>(info.srWindow.Left + columns - 1),
                  static_cast<SHORT>(info.srWindow.Top + rows - 1)};
  if (!ReadConsoleOutputW(output, &cells[0][0], COORD{columns, rows}, COORD{0, 0}, &area)) {
    std::fputs("zandiro_console_probe: the console's cells cannot be read\n", stderr);
    return 1;
  }
  std::printf("cursor %d %d %s\n", info.dwCursorPosition.Y - info.srWindow.Top + 1,
              info.dwCursorPosition.X - info.srWindow.Left + 1,
              cursor.bVisible ? "shown" : "hidden");
  for (const auto& row : cells) {
    std::string text;
    for (const CHAR_INFO& cell : row) {
      const WCHAR c = cell.Char.UnicodeChar;
      text += c >= 32 && c <= 126 ? static_cast<char>(c) : '?';
    }
    std::printf("%s\n", text.c_str());
  }
  for (const auto& row : cells) {
    for (const CHAR_INFO& cell : row)
      std::printf("%02x", cell.Attributes & 0xFF);
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc == 3 ? argv[1] : "";
  if (command == "run") return run(argv[2]);
  if (command == "dump") return dump(std::strtoul(argv[2], nullptr, 10));
  std::fputs("usage: zandiro_console_probe (run PROGRAM | dump PID)\n", stderr);
  return 2;
}
