// The break rule of a host's key waits, as BreakReport keeps it: a wait returns once for each
// break request and then blocks while the request stays pending; once the Console has honoured
// it, the next request is reported again.
#include <gtest/gtest.h>

#include <vector>

#include "console/break_request.h"

namespace {

using console::BreakReport;
using console::breakRequested;

// What happens between two looks of a wait, and what a look answers.
enum class Step {
  press,      // the break key sets the request
  honour,     // the Console clears it
  sawArrive,  // the wait itself saw the request arrive and returned for it
  returns,    // a look: the wait returns for the request
  blocks,     // a look: the wait goes on blocking
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// The request is the program's only global; each case starts and leaves it cleared.
class BreakReportRule : public ::testing::Test {
 protected:
  void TearDown() override { breakRequested = false; }
};

TEST_F(BreakReportRule, OnceForEachRequest) {
  using enum Step;
  const Case cases[] = {
      {"nothing pending", {blocks, blocks}},
      {"once, then blocks while pending", {press, returns, blocks, blocks}},
      {"a second press while pending is the same request", {press, returns, press, blocks}},
      {"again after it was honoured", {press, returns, honour, blocks, press, returns, blocks}},
      {"honoured before any wait looked", {press, honour, blocks, press, returns, blocks}},
      {"seen arriving by the wait itself",
       {press, sawArrive, blocks, honour, blocks, press, returns}},
  };
  for (const Case& k : cases) {
    breakRequested = false;
    BreakReport report;
    for (std::size_t i = 0; i < k.steps.size(); ++i) {
      switch (k.steps[i]) {
        case press:
          breakRequested = true;
          break;
        case honour:
          breakRequested = false;
          break;
        case sawArrive:
          report.markReported();
          break;
        case returns:
          EXPECT_TRUE(report.takeUnreported()) << k.name << ", step " << i + 1;
          break;
        case blocks:
          EXPECT_FALSE(report.takeUnreported()) << k.name << ", step " << i + 1;
          break;
      }
    }
  }
}

}  // namespace
