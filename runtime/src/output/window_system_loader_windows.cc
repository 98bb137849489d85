// Loading the graphical plug-in: the Windows half.
#include "output/window_system_loader.h"

#include <windows.h>

#include <string>

#include "tables/stop_signals.h"

namespace corvane {

const char kGraphicalPlugin[] = "libcorvane-graphical.dll";

namespace {

// An address inside the runtime library, to ask the system which module
// holds it.
const char anchor = 0;

// The runtime DLL's own directory, "" when it is not known.
std::wstring RuntimeDirectory() {
  HMODULE runtime = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&anchor), &runtime)) {
    return L"";
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(runtime, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L"";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: a longer path than MAX_PATH
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"" : path.substr(0, separator);
}

std::string WithCode(const std::string& text, DWORD code) { return text + " (error " + std::to_string(code) + ")"; }

}  // namespace

std::unique_ptr<WindowSystem> LoadWindowSystem(const std::string& window_class, std::string* why_not) {
  const std::wstring directory = RuntimeDirectory();
  if (directory.empty()) {
    *why_not = "the runtime library's directory is not known";
    return nullptr;
  }
  const std::string name = kGraphicalPlugin;
  const std::wstring path = directory + L"\\" + std::wstring(name.begin(), name.end());
  if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    *why_not = name + " is not installed beside the runtime library";
    return nullptr;
  }
  // By its full path, with the DLLs it needs looked for beside it first:
  // neither the working directory nor the search path puts another in its
  // place. Never freed: the window system's code and its windows' thread
  // live there until the process ends.
  HMODULE plugin = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (plugin == nullptr) {
    *why_not = WithCode(name + " cannot be loaded", ::GetLastError());
    return nullptr;
  }
  auto open_window_system =
      reinterpret_cast<OpenWindowSystem>(reinterpret_cast<void*>(::GetProcAddress(plugin, kOpenWindowSystem)));
  if (open_window_system == nullptr) {
    *why_not = name + " is not a graphical console plug-in";
    return nullptr;
  }
  std::unique_ptr<WindowSystem> window_system(open_window_system(window_class, why_not));
  // With user32 loaded the console no longer reports logoff and shutdown:
  // from here on only a window hears of them.
  WatchSessionEnd();
  return window_system;
}

}  // namespace corvane
