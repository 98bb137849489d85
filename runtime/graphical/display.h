// The connection to the X display, opened before the toolkit is touched.
//
// The toolkit ends the process itself when it cannot open a display, and
// the X library ends it when the connection breaks. Here the display is
// opened first, so that a missing one is a plain answer, and a broken
// connection only marks the display lost: the process goes on, and every
// window and box answers as if nobody were there. Called on the display's
// thread only.
#ifndef CORVANE_GRAPHICAL_DISPLAY_H_
#define CORVANE_GRAPHICAL_DISPLAY_H_

#include <X11/Xlib.h>

#include <string>

#include "display_thread.h"

namespace corvane::graphical {

// Opens the display that DISPLAY names, which answers the connection's
// set-up and a first request, and tells its size and resolution; nullptr
// with a one-line reason when there is none. Once per process.
Display* ConnectDisplay(DisplayFacts* facts, std::string* why_not);

// Hands the display to the toolkit, with the class its windows are to carry.
void StartToolkitOn(Display* display, const std::string& window_class);

// True from the moment the connection to the display broke; read on any thread.
bool DisplayLost();

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_DISPLAY_H_
