// The connection to the X display, opened before the toolkit is touched.
//
// The toolkit ends the process itself when it cannot open a display or
// find a font, and the X library ends it on a refused request or a broken
// connection. Here the display and the fonts are checked first, so that a
// missing one is a plain answer; a refused request is reported in a line
// and survived; a broken connection, or a toolkit that gives up, marks the
// display lost and ends the display's thread, never the process: every
// window and box then answers as if nobody were there. Called on the
// display's thread only.
#ifndef CORVANE_GRAPHICAL_DISPLAY_H_
#define CORVANE_GRAPHICAL_DISPLAY_H_

#include <X11/Xlib.h>

#include <string>

#include "display_thread.h"

namespace corvane::graphical {

// Opens the display that DISPLAY names, which answers the connection's
// set-up and a first request, and tells its size and resolution; nullptr
// with a one-line reason when there is none, or no font to draw with. Once
// per process.
Display* ConnectDisplay(DisplayFacts* facts, std::string* why_not);

// Hands the display to the toolkit, with the class its windows are to carry.
void StartToolkitOn(Display* display, const std::string& window_class);

// True from the moment the connection to the display broke; read on any thread.
bool DisplayLost();

// Marks the display lost and ends the display's thread where it stands,
// inside the X library or the toolkit, which are never entered again.
[[noreturn]] void EndDisplayThreadAsLost();

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_DISPLAY_H_
