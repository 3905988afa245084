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
//   zandiro_console_probe paste PID TEXT
//                                       pastes TEXT into the console of process PID as a
//                                       console pastes: for each character its key pressed and
//                                       let go, with the Shift it needs on the layout, all the
//                                       events written into the input at once; \t, \r, \n and
//                                       \\ in TEXT are a Tab, a CR, a LF and a backslash
//   zandiro_console_probe row PID ROW   prints that row (1-based) of the window, as wide as the
//                                       window, for a window larger than the screen
//   zandiro_console_probe pid-of EXE    prints the process id of a running program of that file
//                                       name (zandiro.exe), for a program started in a console
//                                       window of its own
//
// A console's state is one line: "input-mode 1f7 output-mode 3 cursor 25 shown attributes 7
// code-pages 437 437".
#include <windows.h>
// After windows.h, which declares its types.
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

bool attach(DWORD pid) {
  FreeConsole();
  if (AttachConsole(pid)) return true;
  std::fprintf(stderr, "zandiro_console_probe: no console of process %lu (%lu)\n", pid,
               GetLastError());
  return false;
}

std::wstring unescaped(const char* text) {
  std::wstring out;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '\\' || c[1] == '\0') {
      out += static_cast<wchar_t>(static_cast<unsigned char>(*c));
      continue;
    }
    ++c;
    out += *c == 't' ? L'\t' : *c == 'r' ? L'\r' : *c == 'n' ? L'\n' : static_cast<wchar_t>(*c);
  }
  return out;
}

int paste(DWORD pid, const char* text) {
  if (!attach(pid)) return 1;
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  std::vector<INPUT_RECORD> records;
  for (const wchar_t c : unescaped(text)) {
    const SHORT key = VkKeyScanW(c);
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    event.bKeyDown = TRUE;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = key == -1 ? 0 : LOBYTE(key);
    event.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(event.wVirtualKeyCode, 0));
    event.uChar.UnicodeChar = c;
    if (key != -1) {
      const BYTE held = HIBYTE(key);
      event.dwControlKeyState = ((held & 1) != 0 ? SHIFT_PRESSED : 0) |
                                ((held & 2) != 0 ? LEFT_CTRL_PRESSED : 0) |
                                ((held & 4) != 0 ? LEFT_ALT_PRESSED : 0);
    }
    records.push_back(record);
    event.bKeyDown = FALSE;
    records.push_back(record);
  }
  DWORD written = 0;
  if (input == INVALID_HANDLE_VALUE ||
      !WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written) ||
      written != records.size()) {
    std::fputs("zandiro_console_probe: the paste cannot be written\n", stderr);
    return 1;
  }
  return 0;
}

// The output of the console of process PID, or INVALID_HANDLE_VALUE.
HANDLE attachedOutput(DWORD pid) {
  if (!attach(pid)) return INVALID_HANDLE_VALUE;
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

int dump(DWORD pid) {
  const HANDLE output = attachedOutput(pid);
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

int row(DWORD pid, int number) {
  const HANDLE output = attachedOutput(pid);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &info) || number < 1 ||
      number > info.srWindow.Bottom - info.srWindow.Top + 1) {
    std::fputs("zandiro_console_probe: the window has no such row\n", stderr);
    return 1;
  }
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  std::string text(static_cast<std::size_t>(width), ' ');
  DWORD read = 0;
  if (!ReadConsoleOutputCharacterA(
          output, text.data(), static_cast<DWORD>(width),
          COORD{info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + number - 1)}, &read)) {
    std::fputs("zandiro_console_probe: the row cannot be read\n", stderr);
    return 1;
  }
  std::printf("%s\n", text.substr(0, read).c_str());
  return 0;
}

int pidOf(const char* name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 1;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int status = 1;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, name) == 0) {
      std::printf("%lu\n", entry.th32ProcessID);
      status = 0;
      break;
    }
  }
  CloseHandle(snapshot);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 3 ? argv[1] : "";
  if (command == "run" && argc == 3) return run(argv[2]);
  if (command == "dump" && argc == 3) return dump(std::strtoul(argv[2], nullptr, 10));
  if (command == "paste" && argc == 4) return paste(std::strtoul(argv[2], nullptr, 10), argv[3]);
  if (command == "row" && argc == 4) {
    return row(std::strtoul(argv[2], nullptr, 10), std::atoi(argv[3]));
  }
  if (command == "pid-of" && argc == 3) return pidOf(argv[2]);
  std::fputs(
      "usage: zandiro_console_probe (run PROGRAM | dump PID | paste PID TEXT | row PID ROW | "
      "pid-of EXE)\n",
      stderr);
  return 2;
}
