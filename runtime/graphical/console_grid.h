// The graphical console window: a grid of character cells that shows what
// the program writes to the console (cell_grid.h says how text lands).
//
// The program's thread only changes the cells and asks for a repaint; the
// display's thread draws them, and repaints the window whenever it is
// uncovered, however long the program goes on without writing.
#ifndef CORVANE_GRAPHICAL_CONSOLE_GRID_H_
#define CORVANE_GRAPHICAL_CONSOLE_GRID_H_

#include <memory>
#include <string_view>

#include "corvane/window_system.h"
#include "display_thread.h"

namespace corvane::graphical {

class ConsoleGrid final : public ConsoleWindow {
 public:
  // Shows the window at the request's position, rounded down to whole
  // pixels, soon: the program goes on meanwhile. The display stays open
  // while the window is there, even once the window system is gone.
  ConsoleGrid(std::shared_ptr<DisplayThread> display, const ConsoleWindowRequest& request);
  ~ConsoleGrid() override;
  void Write(std::string_view text) override;

  struct Screen;

 private:
  std::shared_ptr<DisplayThread> display_;
  std::shared_ptr<Screen> screen_;
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_CONSOLE_GRID_H_
