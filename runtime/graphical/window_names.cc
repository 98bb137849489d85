// The window's names.
#include "window_names.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <FL/x.H>

#include <string>

namespace corvane::graphical {

void NameShownWindow(Fl_Window* window) {
  const Window id = fl_xid(window);
  if (id == 0) return;
  char* title = const_cast<char*>(window->label() != nullptr ? window->label() : "");
  XTextProperty property{};
  if (Xutf8TextListToTextProperty(fl_display, &title, 1, XStdICCTextStyle, &property) >= Success) {
    XSetWMName(fl_display, id, &property);
    XSetWMIconName(fl_display, id, &property);
    XFree(property.value);
  }
  std::string name = Fl_Window::default_xclass();
  XClassHint hint{name.data(), name.data()};
  XSetClassHint(fl_display, id, &hint);
}

}  // namespace corvane::graphical
