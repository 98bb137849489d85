// Drives the Windows graphical plug-in directly, for the tests that act on
// its windows from outside (under wine, on an X server):
//   window-system-probe PLUGIN box BUTTONS STYLE TEXT
//     shows one message box titled "Probe Box" and prints "answer N";
//   window-system-probe PLUGIN console X Y TEXT
//     prints "desktop W H", opens an 80x25 console window titled "Probe
//     Console" at X,Y, writes TEXT to it, prints "frame X Y" (the outer
//     corner), "client X Y W H" (the inner area on the screen) and "open",
//     and holds it until the message box "Probe Hold" is answered;
//   window-system-probe PLUGIN hidden-station
//     moves the process to a window station of its own, which no one sees,
//     and prints why the plug-in then opens no window system.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
// The system's name for its W call; here MessageBox is the interface's.
#undef MessageBox

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corvane/window_system.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: window-system-probe PLUGIN box BUTTONS STYLE TEXT | console X Y TEXT | hidden-station\n");
  return 2;
}

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size() + 1, L'\0');
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(units > 0 ? static_cast<std::size_t>(units - 1) : 0);
  return wide;
}

// The arguments as the system has them, in UTF-16, made UTF-8: main's
// argv holds them in the ANSI code page.
std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int index = 0; index < count; ++index) {
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, utf8.data(), bytes, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    arguments.push_back(std::move(utf8));
  }
  ::LocalFree(wide);
  return arguments;
}

// A window station of the process's own: made without WSF_VISIBLE, as a
// service's is.
bool MoveToHiddenStation() {
  HWINSTA station = ::CreateWindowStationW(nullptr, 0, WINSTA_ALL_ACCESS, nullptr);
  return station != nullptr && ::SetProcessWindowStation(station);
}

}  // namespace

int main() {
  const std::vector<std::string> argv = Arguments();
  const std::size_t argc = argv.size();
  if (argc < 3) return Usage();
  const std::string command = argv[2];
  if (command == "hidden-station" && !MoveToHiddenStation()) {
    std::fprintf(stderr, "no window station of its own (error %lu)\n", ::GetLastError());
    return 3;
  }
  HMODULE plugin = ::LoadLibraryExW(Wide(argv[1]).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (plugin == nullptr) {
    std::fprintf(stderr, "the plug-in does not load (error %lu)\n", ::GetLastError());
    return 3;
  }
  auto open = reinterpret_cast<corvane::OpenWindowSystem>(
      reinterpret_cast<void*>(::GetProcAddress(plugin, corvane::kOpenWindowSystem)));
  if (open == nullptr) return 3;
  std::string why_not;
  const std::unique_ptr<corvane::WindowSystem> windows(open("window-system-probe", &why_not));
  if (command == "hidden-station") {
    std::printf("%s: %s\n", windows ? "opened" : "refused", why_not.c_str());
    return windows ? 1 : 0;
  }
  if (!windows) {
    std::fprintf(stderr, "%s\n", why_not.c_str());
    return 4;
  }
  if (command == "box" && argc == 6) {
    std::printf("answer %d\n", windows->MessageBox(argv[5], "Probe Box", std::stoi(argv[3]), std::stoi(argv[4])));
    return 0;
  }
  if (command == "console" && argc == 6) {
    int width = 0;
    int height = 0;
    windows->CurrentSize(&width, &height);
    std::printf("desktop %d %d\n", width, height);
    corvane::ConsoleWindowRequest request;
    request.x = std::stod(argv[3]);
    request.y = std::stod(argv[4]);
    request.title = "Probe Console";
    request.font_name = "Fenmar Crt";
    const std::unique_ptr<corvane::ConsoleWindow> console = windows->OpenConsoleWindow(request);
    if (!console) return 5;
    console->Write(argv[5]);
    // Where the system put it: the frame's corner, the client area's corner
    // on the screen and its size.
    HWND window = ::FindWindowW(nullptr, L"Probe Console");
    RECT frame{};
    RECT client{};
    POINT corner{};
    if (window == nullptr || !::GetWindowRect(window, &frame) || !::GetClientRect(window, &client) ||
        !::ClientToScreen(window, &corner)) {
      return 6;
    }
    std::printf("frame %ld %ld\nclient %ld %ld %ld %ld\n", frame.left, frame.top, corner.x, corner.y, client.right,
                client.bottom);
    std::printf("open\n");
    std::fflush(stdout);
    windows->MessageBox("Hold", "Probe Hold", 0, 64);
    return 0;
  }
  return Usage();
}
