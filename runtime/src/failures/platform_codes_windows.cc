// The Windows half of the platform codes: the system's own texts, in the
// user's language.
#include "failures/platform_codes.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "corvane/env.h"
#include "corvane/error_codes.h"

namespace corvane {

// Every errno has its code in the shared table or none.
int PlatformCodeOfSystemErrno(int err) {
  static_cast<void>(err);
  return oscode::kDeviceNotFunctioning;
}

std::string PlatformText(int code) {
  if (code <= 0) return "";
  wchar_t* buffer = nullptr;
  // No inserts: a text that has "%1" in it shows it as it is.
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return "";
  // The system ends its texts with a line break, which the POSIX texts do not have.
  DWORD end = length;
  while (end > 0 && (buffer[end - 1] == L'\r' || buffer[end - 1] == L'\n' || buffer[end - 1] == L' ')) --end;
  std::string text;
  if (end > 0) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(end), nullptr, 0, nullptr, nullptr);
    text.resize(static_cast<size_t>(size));
    ::WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(end), text.data(), size, nullptr, nullptr);
  }
  ::LocalFree(buffer);
  return text;
}

std::string CauseText(int err) { return IsSystemCode(err) ? PlatformText(SystemCodeOf(err)) : std::strerror(err); }

}  // namespace corvane
