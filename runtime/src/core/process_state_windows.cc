#include "core/process_state.h"

#include <windows.h>

#include "core/utf16.h"

namespace corvane {

const char kDirectorySeparators[] = "\\/";

std::string ProgramFullName() {
  // A path may be longer than MAX_PATH; the result is cut (and says so by
  // filling the buffer) when the buffer is too small.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return "aging-reset.exe";
    if (n < buffer.size()) return Utf8(std::wstring_view(buffer.data(), n));
    if (buffer.size() >= 32768) return "aging-reset.exe";
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace corvane
