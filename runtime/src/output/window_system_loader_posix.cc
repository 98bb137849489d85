// Loading the graphical plug-in: the dynamic loader's half.
#include "output/window_system_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace corvane {

const char kGraphicalPlugin[] = "libcorvane-graphical.so";

namespace {

// An address inside the runtime library, to ask the dynamic loader where
// the library was loaded from.
const char anchor = 0;

// "" when the library's path is not absolute.
std::string RuntimeDirectory() {
  Dl_info info{};
  if (::dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] != '/') return "";
  const std::string path = info.dli_fname;
  return path.substr(0, path.rfind('/'));
}

}  // namespace

std::unique_ptr<WindowSystem> LoadWindowSystem(const std::string& window_class, std::string* why_not) {
  const std::string directory = RuntimeDirectory();
  if (directory.empty()) {
    *why_not = "the runtime library's directory is not known";
    return nullptr;
  }
  const std::string path = directory + "/" + kGraphicalPlugin;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    *why_not = std::string(kGraphicalPlugin) + " is not installed beside the runtime library";
    return nullptr;
  }
  // Never closed: the window system's code and the toolkit's state live
  // there until the process ends.
  void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) {
    *why_not = std::string(kGraphicalPlugin) + " cannot be loaded: " + ::dlerror();
    return nullptr;
  }
  auto open_window_system = reinterpret_cast<OpenWindowSystem>(::dlsym(plugin, kOpenWindowSystem));
  if (open_window_system == nullptr) {
    *why_not = std::string(kGraphicalPlugin) + " is not a graphical console plug-in";
    return nullptr;
  }
  return std::unique_ptr<WindowSystem>(open_window_system(window_class, why_not));
}

}  // namespace corvane
