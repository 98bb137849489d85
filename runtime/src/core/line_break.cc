// The line breaking rule, offered to window systems.
#include "corvane/line_break.h"

#include "console/line_break.h"

namespace corvane {

std::vector<std::string> BreakLine(std::string_view line, double width,
                                   const std::function<double(std::string_view)>& width_of) {
  const std::vector<std::string_view> pieces = console::BreakLine(line, width, width_of);
  return {pieces.begin(), pieces.end()};
}

}  // namespace corvane
