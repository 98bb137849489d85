#include "output/application.h"

#include <windows.h>

namespace corvane {
namespace {

// GetConsoleMode succeeds on a console's input or screen buffer alone: a
// pipe, a file or the null device (a scheduled task, a service, redirected
// input) is no console, and nothing may wait for keys on it.
bool IsConsole(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool StandardStreamsOnTerminal() { return IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE); }

}  // namespace corvane
