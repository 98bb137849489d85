// The window system interface's own definitions, so that its type
// information lives in the runtime and plug-ins share it.
#include "corvane/window_system.h"

namespace corvane {

ConsoleWindow::~ConsoleWindow() = default;
WindowSystem::~WindowSystem() = default;

}  // namespace corvane
