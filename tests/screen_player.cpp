// The screen player: plays key scripts through the whole program on the scripted host and prints
// what a user would see at the end of each, so that two builds of ZANDIRO (another processor, the
// web page) can be compared screen for screen with this one.
//
//   zandiro_screen_player [--json] FILE...      each FILE a key script (tests/key_script.h)
//   zandiro_screen_player [--json] --list LIST  the key scripts named in the file LIST, one a line
//   zandiro_screen_player [--json] --stdin      one key script on standard input
//
// --list is for more scripts than a command line holds (on Windows 32,767 characters in all).
// The text form, one block a script, is made to be compared with diff:
//
//   == FILE
//   end waiting  cursor 20,22 visible  frames 151 7c1f0d2a9e3b4410
//    1|                             ZANDIRO 1.0                                       |14/0*80
//   ...
//
// the frame count and an FNV-1a hash over every frame shown on the way, then each row's 80
// characters and its colour runs. The JSON form, one object a line, gives the last screen cell by
// cell: {"name":...,"end":...,"cursor":{"row":r,"column":c,"visible":b},"rows":[80-character
// texts],"colours":[[foreground + 16 x background + 128 if blinking, 80 a row] a row]}.
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "console/break_request.h"
#include "console/console.h"
#include "console/scripted_host.h"
#include "flow/screens.h"
#include "tests/key_script.h"
#include "tests/screen_dump.h"

namespace {

struct Played {
  console::Screen screen;
  console::EndReason end = console::EndReason::waiting;
  std::uint64_t frames = 0;
  std::uint64_t framesHash = 0xcbf29ce484222325u;
};

void hashByte(std::uint64_t& hash, unsigned byte) {
  hash ^= byte;
  hash *= 0x100000001b3u;
}

void hashFrame(std::uint64_t& hash, const console::Screen& screen) {
  for (int row = 1; row <= console::rows; ++row) {
    for (int column = 1; column <= console::columns; ++column) {
      const console::Cell& cell = screen.at(row, column);
      hashByte(hash, static_cast<unsigned char>(cell.character));
      hashByte(hash, cell.foreground | (cell.background << 4) | (cell.blink ? 0x80u : 0u));
    }
  }
  hashByte(hash, static_cast<unsigned>(screen.state.cursorRow));
  hashByte(hash, static_cast<unsigned>(screen.state.cursorColumn));
  hashByte(hash, screen.state.cursorVisible ? 1 : 0);
}

Played play(const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const console::Script script = testing_support::scriptFromBytes(data, bytes.size());
  Played played;
  console::breakRequested = false;
  console::ScriptedHost host(script);
  host.observer = [&played](const console::Screen& screen) {
    ++played.frames;
    hashFrame(played.framesHash, screen);
  };
  console::Console console(host);
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd& e) {
    played.end = e.reason;
  }
  console::breakRequested = false;
  played.screen = console.screen;
  return played;
}

std::string fullRow(const console::Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= console::columns; ++column) {
    text.push_back(screen.at(row, column).character);
  }
  return text;
}

void printText(const std::string& name, const Played& played) {
  const console::ConsoleState& state = played.screen.state;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(played.framesHash));
  std::cout << "== " << name << "\nend " << console::reasonName(played.end) << "  cursor "
            << state.cursorRow << ',' << state.cursorColumn
            << (state.cursorVisible ? " visible" : " hidden") << "  frames " << played.frames << ' '
            << hash << '\n';
  for (int row = 1; row <= console::rows; ++row) {
    std::cout << (row < 10 ? " " : "") << row << '|' << fullRow(played.screen, row) << '|'
              << testing_support::rowColours(played.screen, row) << '\n';
  }
}

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

void printJson(const std::string& name, const Played& played) {
  const console::ConsoleState& state = played.screen.state;
  std::cout << "{\"name\":" << jsonString(name) << ",\"end\":\"" << console::reasonName(played.end)
            << "\",\"cursor\":{\"row\":" << state.cursorRow << ",\"column\":" << state.cursorColumn
            << ",\"visible\":" << (state.cursorVisible ? "true" : "false") << "},\"rows\":[";
  for (int row = 1; row <= console::rows; ++row) {
    std::cout << (row > 1 ? "," : "") << jsonString(fullRow(played.screen, row));
  }
  std::cout << "],\"colours\":[";
  for (int row = 1; row <= console::rows; ++row) {
    std::cout << (row > 1 ? ",[" : "[");
    for (int column = 1; column <= console::columns; ++column) {
      const console::Cell& cell = played.screen.at(row, column);
      std::cout << (column > 1 ? "," : "")
                << cell.foreground + 16 * cell.background + (cell.blink ? 128 : 0);
    }
    std::cout << ']';
  }
  std::cout << "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // The C runtime of Windows would read a script's CR LF as LF and its Ctrl+Z as the end, and end
  // each line it prints with CR LF: the bytes go through as they are, as on every other system.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  bool json = false;
  std::vector<std::string> files;
  bool fromStdin = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--json") {
      json = true;
    } else if (argument == "--stdin") {
      fromStdin = true;
    } else if (argument == "--list" && i + 1 < argc) {
      std::ifstream list(argv[++i], std::ios::binary);
      if (!list) {
        std::cerr << "zandiro_screen_player: cannot read " << argv[i] << '\n';
        return 2;
      }
      for (std::string name; std::getline(list, name);) {
        if (!name.empty() && name.back() == '\r') {
          name.pop_back();
        }
        if (!name.empty()) {
          files.push_back(name);
        }
      }
    } else {
      files.push_back(argument);
    }
  }
  if (files.empty() && !fromStdin) {
    std::cerr << "usage: zandiro_screen_player [--json] (FILE... | --list LIST | --stdin)\n";
    return 2;
  }
  auto show = [json](const std::string& name, const std::string& bytes) {
    const Played played = play(bytes);
    json ? printJson(name, played) : printText(name, played);
  };
  if (fromStdin) {
    show("-", std::string(std::istreambuf_iterator<char>(std::cin), {}));
  }
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cerr << "zandiro_screen_player: cannot read " << file << '\n';
      return 2;
    }
    show(file, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return 0;
}
