// The plug-in's entry point: the window system on an X display.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "console_grid.h"
#include "corvane/export.h"
#include "corvane/window_system.h"
#include "display_thread.h"
#include "message_box.h"
#include "plausible_request.h"

namespace corvane::graphical {
namespace {

// How long the display has to answer before the run goes on without it.
constexpr auto kDisplayPatience = std::chrono::seconds(5);

class DesktopWindowSystem final : public WindowSystem {
 public:
  explicit DesktopWindowSystem(std::shared_ptr<DisplayThread> display) : display_(std::move(display)) {}

  void CurrentSize(int* width, int* height) override {
    *width = display_->facts().width;
    *height = display_->facts().height;
  }

  std::unique_ptr<ConsoleWindow> OpenConsoleWindow(const ConsoleWindowRequest& request) override {
    if (!PlausibleRequest(request)) return nullptr;
    return std::make_unique<ConsoleGrid>(display_, request);
  }

  int MessageBox(const std::string& text, const std::string& title, int buttons, int style) override {
    return RunMessageBox(display_.get(), text, title, buttons, style);
  }

 private:
  std::shared_ptr<DisplayThread> display_;
};

}  // namespace
}  // namespace corvane::graphical

// The runtime looks this function up by the name kOpenWindowSystem.
static_assert(std::string_view(corvane::kOpenWindowSystem) == "corvane_open_window_system");

extern "C" CORVANE_EXPORT corvane::WindowSystem* corvane_open_window_system(const std::string& window_class,
                                                                            std::string* why_not) {
  using corvane::graphical::DisplayThread;
  std::unique_ptr<DisplayThread> display =
      DisplayThread::Open(window_class, corvane::graphical::kDisplayPatience, why_not);
  if (!display) return nullptr;
  return new corvane::graphical::DesktopWindowSystem(std::move(display));
}
