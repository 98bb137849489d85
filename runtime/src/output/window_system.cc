// The window system interface's own definitions, so that its type
// information lives in the runtime and plug-ins share it.
#include "corvane/window_system.h"

#include <cstdio>
#include <string>

#include "core/printable_text.h"
#include "core/process_state.h"

namespace corvane {

ConsoleWindow::~ConsoleWindow() = default;
WindowSystem::~WindowSystem() = default;

void ReportFromWindowSystem(std::string_view text) {
  const std::string line = ProgramShortName() + ": " + PrintableText(text) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace corvane
