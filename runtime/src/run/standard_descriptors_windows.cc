#include "run/standard_descriptors.h"

#include <windows.h>

#include <initializer_list>

namespace corvane {

// A process started without a standard handle (a service, a scheduled task
// with no console, a parent that passed none) has NULL in its place: every
// write to it fails, and a child started from here would inherit nothing.
// The place is taken by the null device, as on POSIX systems.
void HoldStandardDescriptors() {
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    const HANDLE null_device = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (null_device != INVALID_HANDLE_VALUE) SetStdHandle(which, null_device);
  }
}

}  // namespace corvane
