// An independent reference for the analysis of five entered values, written apart from the
// program: every expression computed with MPFR, rounded to a 64-bit significand after each
// operation and to a 32-bit float where a value is stored; the band, the pattern and the notes
// decided from those values; each printed figure formatted from its exact decimal expansion; and
// the rows the report should leave laid out text by text. The analysis property test and the
// program fuzzer compare the program's screens with it.
#pragma once

#include <string>
#include <vector>

namespace analysis_reference {

// The rows a report leaves when printed from column 1 of a blank row, built text by text.
class Layout {
 public:
  // A text printed at the cursor: a line end first when it does not fit the rest of the row,
  // then its characters one by one, writing column 80 moving on to the next row at once.
  void print(const std::string& text);
  void lineEnd();
  void line(const std::string& text);
  // The fatal error report: a line end below the cursor, then the Error line, the cursor after it.
  void error(int position);

  // The rows the cursor has left, each as written, blanks written included: a row of 80
  // characters was left by writing its last column, any other by a line end.
  const std::vector<std::string>& written() const { return written_; }
  // The row the cursor stands on at the end, as written so far.
  const std::string& pending() const { return current_; }
  // Every row with its trailing blanks removed, the row the cursor stands on included when
  // anything is written on it.
  std::vector<std::string> rows() const;

 private:
  std::vector<std::string> written_;
  std::string current_;
};

struct Expected {
  std::string outcome;  // which routine ran, or where the program ended
  Layout layout;
  bool fatal = false;           // the program ends with the Error line
  bool clearsFirst = false;     // the report clears the screen before its first row
  bool waitsForAnswer = false;  // a mixed report, waiting at its "? " for a line
};

// The reference analysis of one value set, as the value entry hands it over.
Expected analyse(float pco2, float ph, float na, float cl, float hco3);

}  // namespace analysis_reference
