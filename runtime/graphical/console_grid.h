// The graphical console window: a grid of character cells that shows what
// the program writes to the console.
//
// Text is written at the cursor; "\n" ends the line, "\r" goes back to its
// start, a line that reaches the last column goes on in the next row, and
// the grid scrolls up by a row when the cursor leaves the last one. The
// program has no event loop of its own: each write draws the grid before
// it returns.
#ifndef CORVANE_GRAPHICAL_CONSOLE_GRID_H_
#define CORVANE_GRAPHICAL_CONSOLE_GRID_H_

#include <memory>
#include <string_view>

#include "corvane/window_system.h"

namespace corvane::graphical {

class GridWindow;

class ConsoleGrid final : public ConsoleWindow {
 public:
  // Shows the window at the request's position, rounded down to whole pixels.
  explicit ConsoleGrid(const ConsoleWindowRequest& request);
  ~ConsoleGrid() override;
  void Write(std::string_view text) override;

 private:
  std::unique_ptr<GridWindow> window_;
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_CONSOLE_GRID_H_
