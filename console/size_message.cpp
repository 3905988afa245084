// The line shown in a window too small for the screen.
#include "console/size_message.h"

#include <algorithm>

namespace console {

std::string tooSmallMessage(int windowColumns, int windowRows) {
  const auto width = static_cast<std::size_t>(std::max(windowColumns, 1));
  std::string message = "ZANDIRO needs 80 columns by 25 rows; this one has " +
                        std::to_string(windowColumns) + " by " + std::to_string(windowRows);
  if (message.size() > width) {
    message = "ZANDIRO needs 80x25, has " + std::to_string(windowColumns) + "x" +
              std::to_string(windowRows);
  }
  if (message.size() > width) message.resize(width);
  return message;
}

}  // namespace console
