// The entry point of the web page: for each run (at load, and on "Start again") the page's script
// makes a fresh instance of the program and calls zandiroRun() once in it, so every run starts
// from the program's initial state, the break request off. Every way the run ends arrives here,
// and the page is told how it ended while the last screen stays on it.
#include <emscripten.h>

#include "app/run_to_end.h"
#include "hosts/web/web_host.h"

extern "C" EMSCRIPTEN_KEEPALIVE void zandiroRun() {
  hosts::web::WebHost host;
  const app::RunEnd end = app::runToEnd([&]() -> hosts::web::WebHost& { return host; });
  host.finish(end.screen, end.reason, end.failure);
}
