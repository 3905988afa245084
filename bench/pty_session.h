// A program in a pseudo-terminal of 80x25: a session typed into it key by key, each key sent only
// once the program has drawn everything for the one before and sleeps again, and the program
// watched through /proc (its CPU time, its wake-ups) and wait4 (its peak memory).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/session_script.h"

namespace bench {

// What the program did while left waiting.
struct IdleWatch {
  std::string label;
  double seconds = 0;
  std::int64_t cpuNanoseconds = 0;  // user+system, from the scheduler's account
  std::int64_t cpuTicks = 0;        // utime+stime in clock ticks, as /proc/<pid>/stat counts them
  std::int64_t wakeUps = 0;         // voluntary context switches
  std::size_t bytes = 0;            // written meanwhile
};

struct PtySession {
  std::vector<IdleWatch> idle;
  std::size_t bytesOnTheWire = 0;                // everything the program wrote, from start to end
  std::string titleBytes;                        // what it wrote before the first key
  std::vector<std::int64_t> keyCpuNanoseconds;   // the program's CPU for each key
  std::vector<std::int64_t> keyWallNanoseconds;  // from the key sent to the last byte read
  std::size_t maxRssKiB = 0;                     // from wait4, for the program alone
  int exitStatus = -1;
};

// Runs the program (argv[0] is its path) through the session. The program's terminal is closed
// after the last key if it has not ended by then. Idle watches are kept only when asked for.
PtySession runPtySession(const std::vector<std::string>& argv,
                         const std::vector<SessionStep>& session,
                         bool watchIdle,
                         double idleSeconds);

// One start of a program up to the moment its first screen, `expectedBytes` long, has arrived,
// counted from the moment it is exec'd; the terminal is then closed.
struct StartUp {
  std::int64_t wallNanoseconds = 0;
  std::int64_t cpuNanoseconds = 0;
};

StartUp measureStartUp(const std::vector<std::string>& argv, std::size_t expectedBytes);

}  // namespace bench
