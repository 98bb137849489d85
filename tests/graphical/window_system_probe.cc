// Drives the graphical plug-in directly, for the tests that act on its
// windows from outside:
//   window-system-probe PLUGIN box BUTTONS STYLE TEXT [TITLE]
//     shows one message box titled TITLE, or "Probe Box", and prints its answer;
//   window-system-probe PLUGIN console X Y TEXT
//     prints the desktop size, opens an 80x25 console window titled "Probe
//     Console" at X,Y, writes TEXT to it, and holds it until the message box
//     "Probe Hold" is answered;
//   window-system-probe PLUGIN busy X Y TEXT GO
//     opens the same console and writes TEXT, then keeps away from the
//     window system, as a long job does, until the file GO exists; then
//     writes TEXT a thousand times more and prints "done".
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "corvane/window_system.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: window-system-probe PLUGIN box BUTTONS STYLE TEXT [TITLE] | console X Y TEXT | busy X Y TEXT GO\n");
  return 2;
}

std::unique_ptr<corvane::ConsoleWindow> OpenConsole(corvane::WindowSystem& windows, const char* x, const char* y) {
  corvane::ConsoleWindowRequest request;
  request.x = std::stod(x);
  request.y = std::stod(y);
  request.title = "Probe Console";
  request.font_name = "Fenmar Crt";
  return windows.OpenConsoleWindow(request);
}

bool Exists(const char* path) {
  struct stat status {};
  return ::stat(path, &status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  void* plugin = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) {
    std::fprintf(stderr, "%s\n", ::dlerror());
    return 3;
  }
  auto open = reinterpret_cast<corvane::OpenWindowSystem>(::dlsym(plugin, corvane::kOpenWindowSystem));
  if (open == nullptr) return 3;
  std::string why_not;
  const std::unique_ptr<corvane::WindowSystem> windows(open("window-system-probe", &why_not));
  if (!windows) {
    std::fprintf(stderr, "%s\n", why_not.c_str());
    return 4;
  }
  const std::string mode = argv[2];
  if (mode == "box" && (argc == 6 || argc == 7)) {
    const char* title = argc == 7 ? argv[6] : "Probe Box";
    std::printf("%d\n", windows->MessageBox(argv[5], title, std::stoi(argv[3]), std::stoi(argv[4])));
    return 0;
  }
  if (mode == "console" && argc == 6) {
    int width = 0;
    int height = 0;
    windows->CurrentSize(&width, &height);
    std::printf("%dx%d\n", width, height);
    std::fflush(stdout);
    const std::unique_ptr<corvane::ConsoleWindow> console = OpenConsole(*windows, argv[3], argv[4]);
    if (!console) return 5;
    console->Write(argv[5]);
    std::printf("%d\n", windows->MessageBox("The console is up.", "Probe Hold", 0, 64));
    return 0;
  }
  if (mode == "busy" && argc == 7) {
    const std::unique_ptr<corvane::ConsoleWindow> console = OpenConsole(*windows, argv[3], argv[4]);
    if (!console) return 5;
    console->Write(argv[5]);
    while (!Exists(argv[6])) ::usleep(10000);
    constexpr int kMoreWrites = 1000;
    for (int i = 0; i < kMoreWrites; ++i) console->Write(argv[5]);
    std::printf("done\n");
    return 0;
  }
  return Usage();
}
