// Whether anyone can see a window of this process.
#include "window_station.h"

#include <windows.h>

namespace corvane::graphical {

bool WindowStationVisible(std::string* why_not) {
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  HWINSTA station = ::GetProcessWindowStation();
  if (station == nullptr || !::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed)) {
    *why_not =
        "the window station cannot be asked whether it is visible (error " + std::to_string(::GetLastError()) + ")";
    return false;
  }
  if ((flags.dwFlags & WSF_VISIBLE) == 0) {
    *why_not = "the window station is not visible: no one can see a window of this process";
    return false;
  }
  return true;
}

bool WindowCanBeMade(std::string* why_not) {
  // Hidden, and gone at once: the one test that asks the desktop itself.
  HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) {
    const DWORD error = ::GetLastError();
    *why_not = "no window can be made on this desktop";
    if (error != 0) *why_not += " (error " + std::to_string(error) + ")";
    return false;
  }
  ::DestroyWindow(window);
  return true;
}

}  // namespace corvane::graphical
