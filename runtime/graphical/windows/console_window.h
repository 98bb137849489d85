// The graphical console window on the Windows desktop: a window of the
// program's own, of the cell grid's size, light grey characters on black in
// a monospaced font of the cell's size.
//
// A thread of its own makes the window and runs its message loop, so that
// the program's thread never waits on the window: a write changes the cells
// under a lock and asks for a repaint. The window's close button closes
// nothing; the console is the program's for as long as it runs.
#ifndef CORVANE_GRAPHICAL_WINDOWS_CONSOLE_WINDOW_H_
#define CORVANE_GRAPHICAL_WINDOWS_CONSOLE_WINDOW_H_

#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "corvane/window_system.h"

namespace corvane::graphical {

class DesktopConsoleWindow final : public ConsoleWindow {
 public:
  // The window's outer corner at the request's place, rounded down; nullptr
  // with a one-line reason when the window cannot be made.
  static std::unique_ptr<DesktopConsoleWindow> Open(const std::wstring& window_class,
                                                    const ConsoleWindowRequest& request, std::string* why_not);
  ~DesktopConsoleWindow() override;
  DesktopConsoleWindow(const DesktopConsoleWindow&) = delete;
  DesktopConsoleWindow& operator=(const DesktopConsoleWindow&) = delete;

  void Write(std::string_view text) override;

  struct Screen;

 private:
  DesktopConsoleWindow(std::unique_ptr<Screen> screen, std::thread loop);

  std::unique_ptr<Screen> screen_;
  std::thread loop_;
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_WINDOWS_CONSOLE_WINDOW_H_
