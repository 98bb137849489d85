// The window system behind the graphical console window and the message boxes.
//
// The runtime links no window system of its own: when graphical mode is
// asked for, it loads a plug-in that implements WindowSystem on a desktop,
// found beside the runtime library. Without the plug-in, or without a
// display, the run goes on as a text or console-less program.
//
// A plug-in exports one function under the name kOpenWindowSystem, of type
// OpenWindowSystem. It opens the display and returns the window system, or
// nullptr with a one-line reason when there is no display to open or the
// display does not answer within seconds. Its windows carry the window
// class it is given. It never ends the process itself, and no call but
// MessageBox waits on the display.
#ifndef CORVANE_WINDOW_SYSTEM_H_
#define CORVANE_WINDOW_SYSTEM_H_

#include <memory>
#include <string>
#include <string_view>

#include "corvane/export.h"

namespace corvane {

// The graphical console window as the program asks for it.
struct ConsoleWindowRequest {
  double x = 0;  // top-left corner on the desktop, as computed: it may hold a
  double y = 0;  // half, or lie partly off the desktop
  int rows = 25;
  int columns = 80;
  int cell_width = 8;  // pixels
  int cell_height = 16;
  std::string title;
  std::string font_name;  // a monospaced face of the same cell size stands in when it is not installed
};

class CORVANE_EXPORT ConsoleWindow {
 public:
  virtual ~ConsoleWindow();
  // Shows what the program wrote to the console; "\n" ends a line.
  virtual void Write(std::string_view text) = 0;
};

class CORVANE_EXPORT WindowSystem {
 public:
  virtual ~WindowSystem();
  // The desktop's size in pixels.
  virtual void CurrentSize(int* width, int* height) = 0;
  // nullptr when the window cannot be made.
  virtual std::unique_ptr<ConsoleWindow> OpenConsoleWindow(const ConsoleWindowRequest& request) = 0;
  // A modal message box: button set and style as CONFIRMBOX takes them; "\n"
  // separates the text's lines. Returns the answer code, or 0 when the
  // display was lost or a stop signal came (corvane/stop_signals.h) before
  // an answer came.
  virtual int MessageBox(const std::string& text, const std::string& title, int buttons, int style) = 0;
};

// One line of the window system's own on standard error: the program's
// name, then the text escaped as all text from outside is, for what the X
// library, the toolkit and the display say. Safe on any thread.
CORVANE_EXPORT void ReportFromWindowSystem(std::string_view text);

inline constexpr char kOpenWindowSystem[] = "corvane_open_window_system";
using OpenWindowSystem = WindowSystem* (*)(const std::string& window_class, std::string* why_not);

}  // namespace corvane

#endif  // CORVANE_WINDOW_SYSTEM_H_
