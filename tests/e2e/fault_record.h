// End-to-end test support: one row of the fault-test matrix (where, what, the exit status
// expected and seen, whether the terminal's settings came back, what the program used while it
// waited), printed with the test's output and kept as a property of the test in its XML report.
#pragma once

#include <iostream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/process_watch.h"

namespace e2e {

struct FaultRow {
  std::string place;
  std::string fault;
  std::string expected;         // the documented status, "129" or "130 or 131"
  std::optional<int> observed;  // none when no shell was left to see it
  std::string settings;         // "same", "differ" or why it cannot be seen
  std::optional<RestFigures> rest;
  std::string note;
};

inline void recordFaultRow(const FaultRow& row) {
  std::string line = "fault matrix | " + row.place + " | " + row.fault + " | expected " +
                     row.expected + " | observed " +
                     (row.observed ? std::to_string(*row.observed) : std::string("-")) +
                     " | stty " + row.settings + " | ";
  if (row.rest) {
    line += std::to_string(row.rest->cpuMilliseconds) + " ms CPU, " +
            std::to_string(row.rest->wakeups) + " wake-ups in 1 s waiting";
  } else {
    line += "-";
  }
  if (!row.note.empty()) line += " | " + row.note;
  std::cout << line << std::endl;
  ::testing::Test::RecordProperty("fault_matrix", line);
}

// The checks on a program waiting for a key: no spinning (CPU time flat) and no waking up in a
// loop, and still there.
inline void expectResting(const RestFigures& rest, const std::string& where) {
  EXPECT_FALSE(rest.ended) << where;
  EXPECT_LT(rest.cpuMilliseconds, restCpuLimitMilliseconds) << where;
  EXPECT_LE(rest.wakeups, restWakeupLimit) << where;
}

}  // namespace e2e
