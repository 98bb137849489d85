// The plug-in's entry point: the window system on the Windows desktop.
#include <windows.h>
// The system's name for its W call; here MessageBox is the interface's.
#undef MessageBox

#include <memory>
#include <string>
#include <string_view>

#include "box_flags.h"
#include "box_stop_watch.h"
#include "console_window.h"
#include "corvane/dialogs.h"
#include "corvane/window_system.h"
#include "plausible_request.h"
#include "shown_text.h"
#include "window_station.h"

namespace corvane::graphical {
namespace {

class DesktopWindowSystem final : public WindowSystem {
 public:
  explicit DesktopWindowSystem(std::wstring window_class) : window_class_(std::move(window_class)) {}

  // The primary screen, as the desktop window covers it.
  void CurrentSize(int* width, int* height) override {
    *width = ::GetSystemMetrics(SM_CXSCREEN);
    *height = ::GetSystemMetrics(SM_CYSCREEN);
  }

  std::unique_ptr<ConsoleWindow> OpenConsoleWindow(const ConsoleWindowRequest& request) override {
    if (!PlausibleRequest(request)) return nullptr;
    std::string why_not;
    std::unique_ptr<ConsoleWindow> window = DesktopConsoleWindow::Open(window_class_, request, &why_not);
    if (!window) ReportFromWindowSystem(why_not);
    return window;
  }

  // No owner: the console window's thread goes on painting while the box
  // waits on this one. The answer is the system's; 0 when a stop came or
  // the box could not be shown.
  int MessageBox(const std::string& text, const std::string& title, int buttons, int style) override {
    const std::wstring shown = ShownText(text, LineBreaks::kKept);
    const std::wstring caption = ShownText(title, LineBreaks::kReplaced);
    BoxStopWatch stop_watch;
    const int answer = ::MessageBoxW(nullptr, shown.c_str(), caption.c_str(), MessageBoxFlags(buttons, style));
    if (stop_watch.Stopped()) return answer::kNone;
    if (answer > 0) return answer;
    // 0 from the system, or (under wine) the -1 of a dialog never made.
    ReportFromWindowSystem("the message box cannot be shown (error " + std::to_string(::GetLastError()) + ")");
    return answer::kNone;
  }

 private:
  std::wstring window_class_;
};

}  // namespace
}  // namespace corvane::graphical

// The runtime looks this function up by the name kOpenWindowSystem.
static_assert(std::string_view(corvane::kOpenWindowSystem) == "corvane_open_window_system");

extern "C" __declspec(dllexport) corvane::WindowSystem* corvane_open_window_system(const std::string& window_class,
                                                                                   std::string* why_not) {
  using corvane::graphical::LineBreaks;
  using corvane::graphical::ShownText;
  if (!corvane::graphical::WindowStationVisible(why_not)) return nullptr;
  if (!corvane::graphical::WindowCanBeMade(why_not)) return nullptr;
  return new corvane::graphical::DesktopWindowSystem(ShownText(window_class, LineBreaks::kReplaced));
}
