// The console's title, shown and given back.
#include "hosts/windows/console_title.h"

#include <windows.h>

namespace hosts::windows {
namespace {

// The longest title a console keeps.
constexpr DWORD longestTitle = 32767;

}  // namespace

ConsoleTitle::ConsoleTitle() : found_(longestTitle + 1, L'\0') {
  // An empty title, or none to be read, is given back empty.
  found_.resize(GetConsoleTitleW(found_.data(), longestTitle + 1));
  SetConsoleTitleW(programTitle().c_str());
}

ConsoleTitle::~ConsoleTitle() {
  SetConsoleTitleW(found_.c_str());
}

void ConsoleTitle::showWith(std::wstring_view note) {
  SetConsoleTitleW((programTitle() + L" - " + std::wstring(note)).c_str());
}

std::wstring ConsoleTitle::programTitle() {
  return L"ZANDIRO " ZANDIRO_VERSION;
}

}  // namespace hosts::windows
