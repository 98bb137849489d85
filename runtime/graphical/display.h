// The connection to the X display, opened before the toolkit is touched.
//
// The toolkit ends the process itself when it cannot open a display, and
// the X library ends it when the connection breaks. Here the display is
// opened first, so that a missing one is a plain answer, and a broken
// connection only marks the display lost: the process goes on, and every
// window and box answers as if nobody were there.
#ifndef CORVANE_GRAPHICAL_DISPLAY_H_
#define CORVANE_GRAPHICAL_DISPLAY_H_

#include <string>

namespace corvane::graphical {

// Opens the display that DISPLAY names and hands it to the toolkit; false
// with a one-line reason when there is none. Once per process.
bool OpenDisplay(std::string* why_not);

// True from the moment the connection to the display broke.
bool DisplayLost();

// The desktop's size in pixels.
void DesktopSize(int* width, int* height);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_DISPLAY_H_
