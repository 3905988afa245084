// The program under test of the end-to-end tests: the build's own zandiro, through the emulator
// of a cross build (ZANDIRO_BINARY and ZANDIRO_EMULATOR, set by tests/e2e/CMakeLists.txt).
#include "tests/e2e/tmux_session.h"

#ifndef ZANDIRO_BINARY
#error "ZANDIRO_BINARY must name the zandiro executable under test"
#endif
// The emulator for a program built for another processor; empty when it runs natively.
#ifndef ZANDIRO_EMULATOR
#define ZANDIRO_EMULATOR ""
#endif

namespace e2e {

const ProgramUnderTest& programUnderTest() {
  static const ProgramUnderTest program = [] {
    ProgramUnderTest p{ZANDIRO_BINARY, {}};
    const std::string emulator = ZANDIRO_EMULATOR;
    if (!emulator.empty()) p.runner.push_back(emulator);
    return p;
  }();
  return program;
}

}  // namespace e2e
