// The plug-in's entry point: the window system on an X display.
#include <memory>
#include <string>
#include <string_view>

#include "console_grid.h"
#include "corvane/export.h"
#include "corvane/window_system.h"
#include "display.h"
#include "message_box.h"

namespace corvane::graphical {
namespace {

// Larger grids than this are not a console the program asked for.
constexpr int kMaxCells = 1000;
constexpr int kMaxCellPixels = 256;

bool Plausible(const ConsoleWindowRequest& request) {
  return request.rows > 0 && request.rows <= kMaxCells && request.columns > 0 && request.columns <= kMaxCells &&
         request.cell_width > 0 && request.cell_width <= kMaxCellPixels && request.cell_height > 0 &&
         request.cell_height <= kMaxCellPixels;
}

class DesktopWindowSystem final : public WindowSystem {
 public:
  void CurrentSize(int* width, int* height) override { DesktopSize(width, height); }

  std::unique_ptr<ConsoleWindow> OpenConsoleWindow(const ConsoleWindowRequest& request) override {
    if (DisplayLost() || !Plausible(request)) return nullptr;
    return std::make_unique<ConsoleGrid>(request);
  }

  int MessageBox(const std::string& text, const std::string& title, int buttons, int style) override {
    return RunMessageBox(text, title, buttons, style);
  }
};

}  // namespace
}  // namespace corvane::graphical

// The runtime looks this function up by the name kOpenWindowSystem.
static_assert(std::string_view(corvane::kOpenWindowSystem) == "corvane_open_window_system");

extern "C" CORVANE_EXPORT corvane::WindowSystem* corvane_open_window_system(std::string* why_not) {
  if (!corvane::graphical::OpenDisplay(why_not)) return nullptr;
  return new corvane::graphical::DesktopWindowSystem;
}
