// One scripted session through every screen of ZANDIRO, for valgrind's memcheck (registered in
// tests/CMakeLists.txt): the title, the menu and its re-prompt, the differential diagnosis with
// each of the five codes, the value entry with an N pass, every kind of analysis report, the
// differential offered by a mixed report, and Q. Two short runs add the fatal error report and
// the break key. The program fails unless each run reaches every screen it names and ends as it
// should, so that a clean memcheck stands for the whole program.
//
// The program computes in software (numeric::Extended), so its digits under valgrind are those of
// a native run; the screen tests check the digits, and only the screens reached are checked here.
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/break_request.h"
#include "console/console.h"
#include "console/scripted_host.h"
#include "flow/screens.h"
#include "tests/screen_dump.h"

namespace {

using console::EndReason;
using console::Screen;
using testing_support::rowText;

bool hasRow(const Screen& s, const std::string& text) {
  for (int row = 1; row <= console::rows; ++row) {
    if (rowText(s, row) == text) return true;
  }
  return false;
}

bool rowStartsWith(const Screen& s, int row, const std::string& text) {
  return rowText(s, row).rfind(text, 0) == 0;
}

bool anyRowStartsWith(const Screen& s, const std::string& text) {
  for (int row = 1; row <= console::rows; ++row) {
    if (rowStartsWith(s, row, text)) return true;
  }
  return false;
}

bool keyPrompt(const Screen& s) {
  return rowText(s, 22).find("PRESS <ENTER> TO CONTINUE") != std::string::npos;
}

struct Marker {
  std::string name;
  std::function<bool(const Screen&)> shows;
};

std::vector<Marker> sessionMarkers() {
  std::vector<Marker> markers = {
      {"title",
       [](const Screen& s) {
         return rowText(s, 1) == "                             ZANDIRO 1.0" && keyPrompt(s);
       }},
      {"menu", [](const Screen& s) { return hasRow(s, "                  MENU"); }},
      {"menu re-prompt",
       [](const Screen& s) {
         return rowText(s, 20) == "Your choice (D/A/Q)? X" && s.state.cursorRow == 20 &&
                s.state.cursorColumn == 22 && s.state.cursorVisible;
       }},
      {"code menu", [](const Screen& s) { return rowText(s, 1) == "DIFFERENTIAL DIAGNOSIS"; }},
      {"value entry",
       [](const Screen& s) {
         return rowText(s, 1) == "ZANDIRO 1.0 - ACID-BASE CALCULATIONS AND DIAGNOSIS";
       }},
      {"N pass",
       [](const Screen& s) {
         return rowText(s, 20) == "ARE ALL VALUES CORRECT ? TYPE Y/N/Q: N" &&
                rowStartsWith(s, 22, "pCO2 = ");
       }},
      {"mixed acidosis offer",
       [](const Screen& s) {
         return hasRow(s,
                       " FOR A DIFFERENTIAL DIAGNOSIS OF ACIDOSIS TYPE D. PRESS <ENTER> TO QUIT");
       }},
      {"mixed alkalosis offer",
       [](const Screen& s) {
         return hasRow(s, "FOR A DIFFERENTIAL OF ALKALOSIS TYPE D, OR <ENTER> TO QUIT");
       }},
      {"menu below the offered differential",
       [](const Screen& s) {
         // The menu printed below the list's key prompt, without clearing: from a mixed report.
         for (int row = 1; row < console::rows; ++row) {
           if (rowText(s, row).find("PRESS <ENTER> TO CONTINUE") == std::string::npos) continue;
           for (int below = row + 1; below <= console::rows; ++below) {
             if (rowText(s, below) == "                  MENU") return true;
           }
         }
         return false;
       }},
      {"high anion gap note",
       [](const Screen& s) { return anyRowStartsWith(s, "THE ANION GAP IS INCREASED"); }},
      {"low anion gap note",
       [](const Screen& s) { return anyRowStartsWith(s, "THE ANION GAP IS DECREASED"); }},
  };
  // The first line of each cause list, with the key prompt below it.
  const std::pair<const char*, const char*> lists[] = {
      {"RAK list", "PHYSIOLOGICAL CONDITIONS"},     {"RA list", "CNS DEPRESSION"},
      {"MAK list", "WITH PLASMA VOLUME DEPLETION"}, {"MAI list", "RENAL FAILURE"},
      {"MA list", "HYPOKALEMIC ACIDOSIS"},
  };
  for (const auto& [name, first] : lists) {
    const std::string line = first;
    markers.push_back(
        {name, [line](const Screen& s) { return rowText(s, 1) == line && keyPrompt(s); }});
  }
  const char* reports[] = {
      "PATIENT HAS RESP ACIDOSIS.",          "                PATIENT HAS METABOLIC ACIDOSIS",
      "MIXED ACIDOSIS DISORDER IS POSSIBLE", "PATIENT HAS RESP ALKALOSIS.",
      "PATIENT HAS METABOLIC ALKALOSIS",     " MIXED ALKALOSIS DISORDER IS POSSIBLE",
      "NO EVIDENCE OF ACID-BASE DISORDER",   "DATA MISMATCH; RECHECK LAB VALUES",
  };
  for (const char* report : reports) {
    const std::string line = report;
    markers.push_back({line, [line](const Screen& s) { return hasRow(s, line); }});
  }
  return markers;
}

console::Script& analysis(console::Script& script,
                          const char* pco2,
                          const char* ph,
                          const char* na,
                          const char* cl,
                          const char* hco3) {
  return script.line(pco2).line(ph).line(na).line(cl).line(hco3);
}

console::Script wholeSession() {
  console::Script s;
  s.enter();    // the title
  s.line("X");  // not a menu answer: the prompt again
  for (const char* code : {"RAK", "RA", "MAK", "MAI", "MA"}) {
    s.line("D").line(code).enter();  // each cause list, then back to the menu
  }
  s.line("A");
  analysis(s, "50", "7.30", "140", "101", "30").line("Y");  // respiratory acidosis, gap 9
  s.line("A");
  analysis(s, "30", "7.30", "140", "100", "15").line("Y");  // metabolic acidosis
  s.line("A");
  analysis(s, "60", "7.20", "140", "100", "20").line("Y");  // mixed acidosis
  s.line("D").line("MAI").enter();                          // its differential
  s.line("A");
  analysis(s, "30", "7.50", "140", "100", "24").line("Y");  // respiratory alkalosis
  s.line("A");
  analysis(s, "45", "7.50", "140", "100", "40").line("Y");  // metabolic alkalosis
  s.line("A");
  analysis(s, "30", "7.55", "140", "100", "40").line("Y");  // mixed alkalosis
  s.enter();                                                // declines the differential
  s.line("A");
  analysis(s, "40", "7.40", "145", "100", "28").line("N");  // an N pass
  analysis(s, "40", "7.40", "145", "100", "28").line("Y");  // no evidence, high gap
  s.line("A");
  analysis(s, "40", "7.40", "140", "100", "20").line("Y");  // data mismatch
  s.line("Q");
  return s;
}

struct Session {
  const char* name;
  console::Script script;
  std::vector<Marker> markers;
  EndReason end;
};

bool run(const Session& session) {
  std::set<std::string> seen;
  console::breakRequested = false;
  console::ScriptedHost host(session.script);
  host.observer = [&](const Screen& s) {
    for (const Marker& m : session.markers) {
      if (!seen.count(m.name) && m.shows(s)) seen.insert(m.name);
    }
  };
  console::Console console(host);
  EndReason end = EndReason::waiting;
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd& e) {
    end = e.reason;
  }
  console::breakRequested = false;

  bool ok = end == session.end;
  if (!ok) std::printf("%s: ended as %d\n", session.name, static_cast<int>(end));
  for (const Marker& m : session.markers) {
    if (!seen.count(m.name)) {
      std::printf("%s: never showed \"%s\"\n", session.name, m.name.c_str());
      ok = false;
    }
  }
  std::printf("%s: %s, %zu frames\n", session.name, ok ? "every screen reached" : "FAILED",
              host.framesShown());
  return ok;
}

}  // namespace

int main() {
  const auto errorLine = [](const Screen& s) { return anyRowStartsWith(s, "Error 6 "); };
  console::Script fatal;
  fatal.enter().line("A").line("1E39");
  console::Script broken;
  broken.enter().line("A").type("40").breakKey().type("1");

  const Session sessions[] = {
      {"whole session", wholeSession(), sessionMarkers(), EndReason::quit},
      {"fatal error", fatal, {{"Error report", errorLine}}, EndReason::fatalError},
      {"break key",
       broken,
       {{"pCO2 entry", [](const Screen& s) { return rowStartsWith(s, 6, "pCO2 = 40"); }}},
       EndReason::breakKey},
  };
  bool ok = true;
  for (const Session& session : sessions)
    ok = run(session) && ok;
  return ok ? 0 : 1;
}
