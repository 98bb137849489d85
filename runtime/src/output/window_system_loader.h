// Loads the graphical plug-in that lies beside the runtime library.
#ifndef CORVANE_RUNTIME_WINDOW_SYSTEM_LOADER_H_
#define CORVANE_RUNTIME_WINDOW_SYSTEM_LOADER_H_

#include <memory>
#include <string>

#include "corvane/window_system.h"

namespace corvane {

// The plug-in's file name on this system.
extern const char kGraphicalPlugin[];

// The plug-in is looked for in the runtime library's own directory only,
// by its full path: neither the library search path nor the working
// directory can put another one in its place. nullptr with a one-line
// reason when there is no plug-in or no display. The windows carry the
// window class given.
std::unique_ptr<WindowSystem> LoadWindowSystem(const std::string& window_class, std::string* why_not);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_WINDOW_SYSTEM_LOADER_H_
