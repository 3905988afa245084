// The endings caught, once for every entry point.
#include "app/run_to_end.h"

#include <cstdio>
#include <exception>

namespace app {

using console::EndReason;

RunEnd endOfCaught() {
  try {
    // Rethrows the exception being handled so that the clauses below can sort it by type; with
    // none being handled, this would call std::terminate.
    throw;
  } catch (const console::ProgramEnd& end) {
    // The screen stays blank here; runToEnd fills it in.
    return RunEnd{end.reason, {}, {}};
  } catch (const std::exception& failure) {
    return RunEnd{EndReason::failed, failure.what(), {}};
  } catch (...) {
    return RunEnd{EndReason::failed, "unexpected failure", {}};
  }
}

int exitStatusOf(const RunEnd& end) {
  if (end.reason == EndReason::failed) std::fprintf(stderr, "zandiro: %s\n", end.failure.c_str());
  return console::exitStatus(end.reason);
}

}  // namespace app
