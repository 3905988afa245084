// The CPU time the program takes for each key, measured in-process: the session's keys are handed
// to the program one by one through a host that renders every screen with the terminal renderer
// and writes the frame to a pseudo-terminal, and the thread's CPU clock is read from the moment a
// key is delivered to the end of the last write before the program asks for the next key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Nanoseconds of CPU for each key of the session, in the order typed.
std::vector<std::int64_t> measureKeyLatencies(const std::string& keys);

}  // namespace bench
