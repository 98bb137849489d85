// The connection to the X display.
#include "display.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "corvane/window_system.h"

namespace corvane::graphical {
namespace {

std::atomic<bool> lost = false;

// The X library calls both when the connection breaks. The first may not
// end the process; the second must not return either, for the X library
// would then go on with a connection it has already let go of.
int ConnectionBroke(Display*) {
  lost = true;
  return 0;
}
void LeaveBrokenConnection(Display*, void*) { EndDisplayThreadAsLost(); }

// A request the display refused (a window that another client destroyed,
// a stale window manager's check window): the run goes on, and each kind
// is said once.
int RequestRefused(Display* display, XErrorEvent* error) {
  static std::set<std::pair<int, int>> said;
  if (!said.emplace(error->error_code, error->request_code).second) return 0;
  char what[256] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  char request[256] = "";
  const std::string number = std::to_string(error->request_code);
  XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request, sizeof request);
  ReportFromWindowSystem(std::string("the X display refused a request (") + request + "): " + what);
  return 0;
}

std::string Formatted(const char* format, va_list arguments) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

// The toolkit's warnings and errors become the runtime's lines. After the
// one error that it follows with the end of the process, and after a fatal
// one, the display's thread ends instead.
void ToolkitWarning(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  ReportFromWindowSystem("the toolkit warns: " + Formatted(format, arguments));
  va_end(arguments);
}
void ToolkitError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = Formatted(format, arguments);
  va_end(arguments);
  ReportFromWindowSystem("the toolkit failed: " + text);
  if (text.starts_with("Unable to find fonts")) EndDisplayThreadAsLost();
}
void ToolkitFatal(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  ReportFromWindowSystem("the toolkit failed: " + Formatted(format, arguments));
  va_end(arguments);
  EndDisplayThreadAsLost();
}

// Neither the console nor the boxes can draw a letter without a font.
bool FontsInstalled() {
  if (FcInit() == FcFalse) return false;
  const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
  return fonts != nullptr && fonts->nfont > 0;
}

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
                                       "_NET_WM_STATE_MODAL",
                                       "_NET_WM_STATE_FULLSCREEN",
                                       "_NET_WM_WINDOW_TYPE",
                                       "_NET_WM_WINDOW_TYPE_DIALOG",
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
  XSetIOErrorExitHandler(display, LeaveBrokenConnection, nullptr);
}

}  // namespace

Display* ConnectDisplay(DisplayFacts* facts, std::string* why_not) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    *why_not = "DISPLAY is not set";
    return nullptr;
  }
  if (!FontsInstalled()) {
    *why_not = "no font is installed";
    return nullptr;
  }
  XSetErrorHandler(RequestRefused);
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
  Fl::warning = ToolkitWarning;
  Fl::error = ToolkitError;
  Fl::fatal = ToolkitFatal;
  AskForAtomsAtOnce(display);
  fl_open_display(display);
  KeepAliveOnBreak(display);
  // The toolkit keeps the pointer it is given.
  static const std::string kept_class = window_class;
  Fl_Window::default_xclass(kept_class.c_str());
}

bool DisplayLost() { return lost; }

void EndDisplayThreadAsLost() {
  lost = true;
  // The thread's own objects are destroyed on the way out, and whoever
  // waits on it hears that it ended (display_thread.cc).
  pthread_exit(nullptr);
}

}  // namespace corvane::graphical
