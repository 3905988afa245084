// The fixed session.
#include "bench/session_script.h"

namespace bench {
namespace {

constexpr char enter = '\r';

std::string line(const std::string& text) {
  return text + enter;
}

// The five values, each ended by Enter, then the confirmation answer.
std::string values(const char* pco2,
                   const char* ph,
                   const char* na,
                   const char* cl,
                   const char* hco3,
                   const char* confirmation = "Y") {
  return line(pco2) + line(ph) + line(na) + line(cl) + line(hco3) + line(confirmation);
}

}  // namespace

std::vector<SessionStep> fixedSession() {
  return {
      {"", "title screen"},
      {line(""), "menu prompt"},
      {line("X"), ""},  // not a menu answer: the prompt again
      {line("D") + line("RAK"), "key wait (`PRESS <ENTER> TO CONTINUE`)"},
      {line(""), ""},
      {line("D") + line("RA") + line(""), ""},
      {line("D") + line("MAK") + line(""), ""},
      {line("D") + line("MAI") + line(""), ""},
      {line("D") + line("MA") + line(""), ""},
      {line("A"), "value entry"},
      // Respiratory acidosis, first typed and then typed again after N.
      {values("50", "7.30", "140", "100", "30", "N"), ""},
      {values("50", "7.30", "140", "100", "30"), ""},
      {line("A") + values("30", "7.30", "140", "100", "15"), ""},  // metabolic acidosis
      // Mixed acidosis; D at its offer, then a code and the key that ends the list.
      {line("A") + values("60", "7.20", "140", "100", "20") + line("D") + line("MAI") + line(""),
       ""},
      {line("A") + values("30", "7.50", "140", "104", "24"), ""},  // respiratory alkalosis
      {line("A") + values("45", "7.50", "140", "90", "40"), ""},   // metabolic alkalosis
      {line("A") + values("30", "7.55", "140", "90", "40") + line(""), ""},  // mixed alkalosis
      {line("A") + values("40", "7.40", "140", "104", "28"), ""},  // no evidence of a disorder
      {line("A") + values("40", "7.40", "140", "104", "20"), ""},  // data mismatch
      {line("Q"), ""},
  };
}

std::string sessionKeys(const std::vector<SessionStep>& session) {
  std::string keys;
  for (const SessionStep& step : session)
    keys += step.keys;
  return keys;
}

console::Script sessionScript(const std::vector<SessionStep>& session) {
  console::Script script;
  for (char c : sessionKeys(session))
    script.key(console::Key::character(static_cast<std::uint8_t>(c)));
  return script;
}

}  // namespace bench
