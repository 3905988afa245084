// The cost of one operation of the working format in software (numeric::Extended) against the
// same operation on the platform's long double, in nanoseconds per operation, for operands like
// the program's own: singles widened from laboratory values, their sums, products and quotients.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct OperationCost {
  std::string name;
  double softwareNs = 0;
  double hardwareNs = 0;
};

// + - * /, a comparison, and the conversions to float and to double.
std::vector<OperationCost> measureOperationCosts();

}  // namespace bench
