/*
 * Makes NUL the process's standard input handle, but only where GetConsoleMode succeeds, so input
 * from a pipe or file stays.
 */
#include "terminal_input.h"

#include <windows.h>

namespace test_support {

void DetachTerminalInput() {
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) return;
  const HANDLE null =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (null != INVALID_HANDLE_VALUE) SetStdHandle(STD_INPUT_HANDLE, null);
}

}  // namespace test_support
