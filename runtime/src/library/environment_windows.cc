#include "library/environment.h"

#include <windows.h>

#include "core/utf16.h"

namespace corvane {
namespace {

// GetVersionExW reports what the program's manifest claims to support, not
// the system; the kernel's own call reports the system.
OSVERSIONINFOW KernelVersion() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  using GetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const FARPROC found = ntdll != nullptr ? GetProcAddress(ntdll, "RtlGetVersion") : nullptr;
  if (found != nullptr) {
    reinterpret_cast<GetVersionCall>(reinterpret_cast<void*>(found))(&version);
  }
  return version;
}

const char* MachineName() {
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  switch (system.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
      return "AMD64";
    case PROCESSOR_ARCHITECTURE_ARM64:
      return "ARM64";
    case PROCESSOR_ARCHITECTURE_INTEL:
      return "x86";
    default:
      return "unknown";
  }
}

bool IsAbsolute(const std::string& name) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (name.size() >= 2 && separator(name[0]) && separator(name[1])) return true;  // \\server\share
  return name.size() >= 3 && name[1] == ':' && separator(name[2]);                // C:\...
}

}  // namespace

std::string SystemName() {
  const OSVERSIONINFOW version = KernelVersion();
  if (version.dwMajorVersion == 0) return "Windows";
  return "Windows " + std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) + "." +
         std::to_string(version.dwBuildNumber) + " " + MachineName();
}

// A name relative to the current directory, to the current drive's root
// ("\\a") or to a drive's current directory ("D:a") is made whole as the
// system makes it; an empty one is the current directory, ending in "\\".
std::string FullPathOf(const std::string& name) {
  if (IsAbsolute(name)) return name;
  const std::wstring wide = name.empty() ? std::wstring(L".\\") : Utf16(name);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return name;
  return Utf8(std::wstring_view(full.data(), length));
}

}  // namespace corvane
