// The entry point of the web page: for each run (at load, and on "Start again") the page's script
// makes a fresh instance of the program and calls zandiroRun() once in it. Every way the run ends
// arrives here, and the page is told how it ended while the last screen stays on it.
#include <emscripten.h>
#include <exception>

#include "console/console.h"
#include "hosts/web/web_host.h"
#include "flow/screens.h"

extern "C" EMSCRIPTEN_KEEPALIVE void zandiroRun() {
  console::breakRequested = false;
  hosts::web::WebHost host;
  console::Console console(host);
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd& end) {
    host.finish(console.screen, end.reason);
  } catch (const std::exception& failure) {
    host.finish(console.screen, console::EndReason::failed, failure.what());
  } catch (...) {
    host.finish(console.screen, console::EndReason::failed, "unexpected failure");
  }
}
