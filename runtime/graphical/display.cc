// The connection to the X display.
#include "display.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <algorithm>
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

// The atoms the toolkit asks the server for, one round trip each, as it
// starts and shows its first window. Asked for together first, in one
// round trip, they come from the X library's cache after that.
void AskForAtomsAtOnce(Display* display) {
  static const char* const kNames[] = {"WM_DELETE_WINDOW",
                                       "WM_PROTOCOLS",
                                       "_MOTIF_WM_HINTS",
                                       "TARGETS",
                                       "CLIPBOARD",
                                       "TIMESTAMP",
                                       "PRIMARY_TIMESTAMP",
                                       "CLIPBOARD_TIMESTAMP",
                                       "XdndAware",
                                       "XdndSelection",
                                       "XdndEnter",
                                       "XdndTypeList",
                                       "XdndPosition",
                                       "XdndLeave",
                                       "XdndDrop",
                                       "XdndStatus",
                                       "XdndActionCopy",
                                       "XdndFinished",
                                       "text/uri-list",
                                       "text/plain;charset=UTF-8",
                                       "text/plain;charset=utf-8",
                                       "text/plain",
                                       "TEXT",
                                       "COMPOUND_TEXT",
                                       "UTF8_STRING",
                                       "image/bmp",
                                       "image/png",
                                       "INCR",
                                       "_NET_WM_PID",
                                       "_NET_WM_NAME",
                                       "_NET_WM_ICON_NAME",
                                       "_NET_SUPPORTING_WM_CHECK",
                                       "_NET_WM_STATE",
                                       "_NET_WM_STATE_FULLSCREEN",
                                       "_NET_WM_FULLSCREEN_MONITORS",
                                       "_NET_WORKAREA",
                                       "_NET_WM_ICON",
                                       "_NET_ACTIVE_WINDOW",
                                       "WM_LOCALE_NAME"};
  constexpr int kCount = sizeof kNames / sizeof kNames[0];
  Atom atoms[kCount];
  XInternAtoms(display, const_cast<char**>(kNames), kCount, False, atoms);
}

// The X library's handlers for a broken connection, in place of its own
// and the toolkit's, which end the process.
void KeepAliveOnBreak(Display* display) {
  XSetIOErrorHandler(ConnectionBroke);
  XSetIOErrorExitHandler(display, KeepRunning, nullptr);
}

}  // namespace

Display* ConnectDisplay(DisplayFacts* facts, std::string* why_not) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    *why_not = "DISPLAY is not set";
    return nullptr;
  }
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    *why_not = "the X display cannot be opened";
    return nullptr;
  }
  KeepAliveOnBreak(display);
  // All of it came with the connection's set-up: no round trip more.
  const int screen = DefaultScreen(display);
  facts->width = DisplayWidth(display, screen);
  facts->height = DisplayHeight(display, screen);
  facts->scale = BoxScale(ScreenDpi(display, screen));
  return display;
}

void StartToolkitOn(Display* display, const std::string& window_class) {
  AskForAtomsAtOnce(display);
  fl_open_display(display);
  KeepAliveOnBreak(display);
  // The toolkit keeps the pointer it is given.
  static const std::string kept_class = window_class;
  Fl_Window::default_xclass(kept_class.c_str());
}

bool DisplayLost() { return lost; }

}  // namespace corvane::graphical
