// The connection to the X display.
#include "display.h"

#include <X11/Xlib.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdlib>

namespace corvane::graphical {
namespace {

bool lost = false;

// The X library calls both when the connection breaks: the first may not
// end the process, the second, when it returns, keeps the process alive.
int ConnectionBroke(Display*) {
  lost = true;
  return 0;
}
void KeepRunning(Display*, void*) { lost = true; }

}  // namespace

bool OpenDisplay(std::string* why_not) {
  if (lost) {
    *why_not = "the connection to the display was lost";
    return false;
  }
  if (fl_display != nullptr) return true;
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    *why_not = "DISPLAY is not set";
    return false;
  }
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    *why_not = "the X display cannot be opened";
    return false;
  }
  fl_open_display(display);
  // After the toolkit, which installs handlers of its own that end the process.
  XSetIOErrorHandler(ConnectionBroke);
  XSetIOErrorExitHandler(display, KeepRunning, nullptr);
  return true;
}

bool DisplayLost() { return lost; }

void DesktopSize(int* width, int* height) {
  *width = DisplayWidth(fl_display, fl_screen);
  *height = DisplayHeight(fl_display, fl_screen);
}

}  // namespace corvane::graphical
