// Every kind of report on the real terminal: the five values typed and confirmed, the report as
// the scripted run of the same keys shows it (text, colours, cursor), the offer of the mixed
// reports answered, and the menu that follows.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/scripted_host.h"
#include "tests/e2e/scripted_model.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using console::Script;

struct ReportCase {
  const char* name;
  std::array<const char*, 5> values;  // pCO2, pH, NA+, CL-, HCO3-
  const char* verdict;                // a row of the report, shown when it comes to rest
  // Lines answered once the report has come to rest (the offer, the differential diagnosis).
  std::vector<std::string> answers;
};

const ReportCase reportCases[] = {
    {"RespiratoryAcidosis", {"50", "7.30", "140", "100", "30"}, "PATIENT HAS RESP ACIDOSIS.", {}},
    {"MetabolicAcidosis",
     {"30", "7.30", "140", "100", "15"},
     "                PATIENT HAS METABOLIC ACIDOSIS",
     {}},
    {"MixedAcidosisWithItsOffer",
     {"60", "7.20", "140", "100", "20"},
     "MIXED ACIDOSIS DISORDER IS POSSIBLE",
     {""}},
    {"RespiratoryAlkalosis", {"30", "7.50", "140", "104", "24"}, "PATIENT HAS RESP ALKALOSIS.", {}},
    {"MetabolicAlkalosis",
     {"45", "7.50", "140", "90", "40"},
     "PATIENT HAS METABOLIC ALKALOSIS",
     {}},
    // D at the offer: the differential diagnosis, and after its key wait the menu below it.
    {"MixedAlkalosisWithItsOffer",
     {"30", "7.55", "140", "90", "40"},
     " MIXED ALKALOSIS DISORDER IS POSSIBLE",
     {"D", "MAK", ""}},
    {"NoEvidence", {"40", "7.40", "140", "104", "28"}, "NO EVIDENCE OF ACID-BASE DISORDER", {}},
    {"DataMismatch", {"40", "7.40", "140", "104", "20"}, "DATA MISMATCH; RECHECK LAB VALUES", {}},
};

void PrintTo(const ReportCase& c, std::ostream* out) {
  *out << c.name;
}

bool showsRow(const PaneScreen& pane, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (pane.rowText(row) == text) return true;
  }
  return false;
}

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, ShowAsScriptedAndTheMenuFollows) {
  const ReportCase& c = GetParam();
  TmuxSession tmux;
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();

  Script keys = Script().enter().line("A");
  tmux.type("A");
  tmux.press("Enter");
  for (const char* value : c.values) {
    keys.line(value);
    tmux.type(value);
    tmux.press("Enter");
  }
  keys.line("Y");
  tmux.type("Y");
  tmux.press("Enter");
  expectPaneShows(tmux, keys);
  EXPECT_TRUE(showsRow(tmux.capture(), c.verdict)) << c.verdict << "\n" << tmux.capture().dump();

  for (const std::string& answer : c.answers) {
    keys.line(answer);
    if (!answer.empty()) tmux.type(answer);
    tmux.press("Enter");
    expectPaneShows(tmux, keys);
  }

  const PaneScreen menu = tmux.capture();
  EXPECT_TRUE(showsRow(menu, "                  MENU")) << menu.dump();
  EXPECT_TRUE(showsRow(menu, " [Q]  QUIT THE PROGRAM")) << menu.dump();
  EXPECT_EQ(menu.rowText(20).substr(0, 20), "Your choice (D/A/Q)?");
  EXPECT_EQ(tmux.cursor(), (PaneCursor{20, 22, true}));
}

INSTANTIATE_TEST_SUITE_P(EveryKind,
                         Reports,
                         ::testing::ValuesIn(reportCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace e2e
