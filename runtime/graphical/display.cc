// The connection to the X display.
#include "display.h"

#include <X11/Xlib.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace corvane::graphical {
namespace {

std::atomic<bool> lost = false;

// The X library calls both when the connection breaks: the first may not
// end the process, the second, when it returns, keeps the process alive.
int ConnectionBroke(Display*) {
  lost = true;
  return 0;
}
void KeepRunning(Display*, void*) { lost = true; }

// The resolution the boxes were designed for.
constexpr double kDesignDpi = 96;

// Dots per inch: the desktop's own Xft.dpi where it sets one, otherwise
// what the screen's physical size gives; 0 when neither is known.
double ScreenDpi(Display* display, int screen) {
  if (const char* resource = XGetDefault(display, "Xft", "dpi")) {
    const double dpi = std::atof(resource);
    if (dpi > 0) return dpi;
  }
  const int width_mm = DisplayWidthMM(display, screen);
  const int height_mm = DisplayHeightMM(display, screen);
  if (width_mm <= 0 || height_mm <= 0) return 0;
  constexpr double kMmPerInch = 25.4;
  return (DisplayWidth(display, screen) / (width_mm / kMmPerInch) +
          DisplayHeight(display, screen) / (height_mm / kMmPerInch)) /
         2;
}

// The boxes grow in quarter steps, and never shrink below their design:
// a screen of 100 dpi keeps them as they are, one of 192 doubles them.
double BoxScale(double dpi) {
  constexpr double kMaxScale = 4;
  if (!std::isfinite(dpi) || dpi <= kDesignDpi) return 1;
  return std::min(kMaxScale, std::max(1.0, std::round(dpi / kDesignDpi * 4) / 4));
}

}  // namespace

bool OpenDisplay(const std::string& window_class, DisplayFacts* facts, std::string* why_not) {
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
  // The toolkit keeps the pointer it is given.
  static const std::string kept_class = window_class;
  Fl_Window::default_xclass(kept_class.c_str());
  facts->width = DisplayWidth(display, fl_screen);
  facts->height = DisplayHeight(display, fl_screen);
  facts->scale = BoxScale(ScreenDpi(display, fl_screen));
  return true;
}

bool DisplayLost() { return lost; }

}  // namespace corvane::graphical
