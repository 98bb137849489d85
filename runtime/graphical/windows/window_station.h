// Whether anyone can see a window of this process.
//
// A service, or a task run whether or not anyone is logged on, runs in a
// window station that is not visible: a window made there is drawn on no
// screen, and a message box there waits for an answer that never comes.
#ifndef CORVANE_GRAPHICAL_WINDOWS_WINDOW_STATION_H_
#define CORVANE_GRAPHICAL_WINDOWS_WINDOW_STATION_H_

#include <string>

namespace corvane::graphical {

// False with a one-line reason when the process's window station is not
// visible, or cannot be asked.
bool WindowStationVisible(std::string* why_not);

// False with a one-line reason when the desktop takes no window: on
// Windows a visible station always does; under wine, a desktop begun
// without an X display never does.
bool WindowCanBeMade(std::string* why_not);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_WINDOWS_WINDOW_STATION_H_
