// The break request flag.
#include "console/break_request.h"

namespace console {

std::atomic<bool> breakRequested{false};

}  // namespace console
