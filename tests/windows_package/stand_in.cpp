// The stand-in program of the Windows package test (tests/windows_package_check.sh): it says what
// it is, so that the test can tell the installed copy runs.
#include <cstdio>

int main() {
  std::puts("zandiro stand-in");
  return 0;
}
