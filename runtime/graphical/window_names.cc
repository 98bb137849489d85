// The window's names.
#include "window_names.h"

#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace corvane::graphical {

// Sets a window's title and class as X properties: NameShownWindow takes them from a toolkit
// window and passes them to NameWindow, which needs only a window id and finds its atoms locally
// if AskForNameAtoms ran first on that display.
void AskForNameAtoms(Display* display) {
  static const char* const kNames[] = {"_NET_WM_NAME", "_NET_WM_ICON_NAME", "UTF8_STRING", "WM_PROTOCOLS",
                                       "WM_DELETE_WINDOW"};
  constexpr int kCount = sizeof kNames / sizeof kNames[0];
  Atom atoms[kCount];
  XInternAtoms(display, const_cast<char**>(kNames), kCount, False, atoms);
}

void NameWindow(Display* display, Window window, const std::string& title, const std::string& window_class) {
  char* text = const_cast<char*>(title.c_str());
  XTextProperty property{};
  // A positive result counts characters that could not be converted, and the property is still
  // filled in; only a negative one leaves nothing to set or free.
  if (Xutf8TextListToTextProperty(display, &text, 1, XStdICCTextStyle, &property) >= Success) {
    XSetWMName(display, window, &property);
    XSetWMIconName(display, window, &property);
    XFree(property.value);
  }
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
    // Format 8 makes the length a count of bytes, without the closing zero.
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  }
  // The hint's fields are non-const pointers, hence the copy.
  std::string name = window_class;
  XClassHint hint{name.data(), name.data()};
  XSetClassHint(display, window, &hint);
}

void NameShownWindow(Fl_Window* window) {
  const Window id = fl_xid(window);
  // The id is 0 until the window has been shown.
  if (id == 0) return;
  NameWindow(fl_display, id, window->label() != nullptr ? window->label() : "", Fl_Window::default_xclass());
}

}  // namespace corvane::graphical
