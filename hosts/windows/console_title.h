// The console window's title, taken for the run and given back as found, by RAII: while the
// program runs the window is called by the program's name and version, not by the path of the
// exe or the shell's command line, which is what Windows and the shells show there.
#pragma once

#include <string>
#include <string_view>

namespace hosts::windows {

class ConsoleTitle {
 public:
  // Records the title as found, then shows the program's own.
  ConsoleTitle();
  // Gives the title back as found.
  ~ConsoleTitle();
  ConsoleTitle(const ConsoleTitle&) = delete;
  ConsoleTitle& operator=(const ConsoleTitle&) = delete;

  // The program's own title with a note after it, for a window whose rows hold nothing more.
  void showWith(std::wstring_view note);

  // The program's own title: "ZANDIRO 1.0".
  static std::wstring programTitle();

 private:
  std::wstring found_;
};

}  // namespace hosts::windows
