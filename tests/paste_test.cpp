// The paste rule that every host types a paste by: the text pasted and the keys it is typed as,
// Enter written as {Enter} and any other key that is no printable character by its name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/paste.h"
#include "tests/expected_keys.h"

namespace {

using namespace std::string_literals;

// Runs the paste rule and spells the resulting keys as one string, so that a mismatch prints
// readably: "40\t7.4" comes back as "40{Enter}7.4".
std::string typed(std::string_view text) {
  return expected::keysText(console::pasteKeys(text));
}

struct Case {
  const char* name;
  // A std::string and not a C string, since one case holds a NUL in the middle, which would end
  // the text early.
  std::string text;
  const char* keys;
};

// Some texts are split into adjacent literals because a hex or octal escape takes in the digits
// that follow: "\x03" and "0" joined by hand would be the single escape \x030. The s suffix on one
// piece covers the whole joined literal and keeps its NUL.
const Case cases[] = {
    {"a laboratory row: five values between Tabs", "40\t7.40\t140\t100\t24",
     "40{Enter}7.40{Enter}140{Enter}100{Enter}24"},
    {"a column with line feeds, the last one ending the last value", "40\n7.4\n24\n",
     "40{Enter}7.4{Enter}24{Enter}"},
    {"CR LF is one line break", "40\r\n7.4\r\n", "40{Enter}7.4{Enter}"},
    {"a lone CR is a line break", "40\r7.4", "40{Enter}7.4"},
    {"a run of Tabs and line breaks is one Enter", "30\t\t7.30\r\n\r\n140\n\t100\r15",
     "30{Enter}7.30{Enter}140{Enter}100{Enter}15"},
    {"a run before the first value is dropped", "\t\r\n30\t7.30", "30{Enter}7.30"},
    {"a run at the end is one Enter", "15\t\n\t", "15{Enter}"},
    {"separators alone type nothing", "\t\r\n\t", ""},
    {"nothing pasted", "", ""},
    {"blanks are typed, in a value and as one", "7.40 \t \t1", "7.40 {Enter} {Enter}1"},
    {"other control characters are no keys",
     "4\x1b[A\b\x7f\x01\x03"
     "0",
     "4[A0"},
    {"a NUL is no key",
     "4\0"s
     "0",
     "40"},
    {"a control character before the first value leaves the run before it", "\x01\t40", "40"},
    {"a control character inside a run does not split it", "4\t\x1b\t0", "4{Enter}0"},
    {"bytes 128-255 are typed as they stand",
     "\xe9"
     "1",
     "{#233}1"},
    {"answers after the values are typed too", "40\t7.4\t140\t100\t24\ty\t",
     "40{Enter}7.4{Enter}140{Enter}100{Enter}24{Enter}y{Enter}"},
};

TEST(PasteRule, TypesEachPasteAsValuesEndedByEnter) {
  for (const Case& c : cases) {
    EXPECT_EQ(typed(c.text), c.keys) << c.name;
  }
}

TEST(PasteRule, TypesTheFirstPasteLimitCharactersOnly) {
  // The ones fill all places but the last and the Tab takes that one, so the 2 is cut off. A limit
  // one lower would lose the {Enter}, one higher would type the 2.
  const std::string text = std::string(console::pasteLimit - 1, '1') + "\t2";
  EXPECT_EQ(typed(text), std::string(console::pasteLimit - 1, '1') + "{Enter}");
}

}  // namespace
