// An LD_PRELOAD library that makes one allocation of the program fail, as
// memory running out would.
//
// The calls of operator new (plain and array, throwing and not) are
// counted from 1, on every thread, from the start of main() on: what the
// libraries allocate while they load is theirs. The C library's malloc is
// not counted: our code allocates through new alone, and what fontconfig
// or Xlib allocate is theirs as well. Environment:
//   CORVANE_ALLOC_FAIL=n       allocation n fails (std::bad_alloc, or null
//                              from the forms that do not throw); the
//                              others succeed
//   CORVANE_ALLOC_COUNT=file   at exit, the number of allocations counted
// It is built without sanitizers: it runs before the program's own, and
// hands every allocation on to the next operator new (theirs or the C++
// library's).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> counted{0};
long fail_at = 0;

using NewFn = void* (*)(std::size_t);
using MainFn = int (*)(int, char**, char**);
using StartFn = int (*)(MainFn, int, char**, void (*)(), void (*)(), void (*)(), void*);

MainFn program_main = nullptr;

int CountingMain(int argc, char** argv, char** envp) {
  if (const char* n = std::getenv("CORVANE_ALLOC_FAIL")) fail_at = std::atol(n);
  counting = true;
  return program_main(argc, argv, envp);
}

// True when this allocation is the one to fail.
bool Fails() { return counting && counted.fetch_add(1) + 1 == fail_at; }

void* Next(const char* name, std::size_t size) {
  static NewFn plain = reinterpret_cast<NewFn>(dlsym(RTLD_NEXT, "_Znwm"));
  static NewFn array = reinterpret_cast<NewFn>(dlsym(RTLD_NEXT, "_Znam"));
  return (name[0] == 'a' ? array : plain)(size);
}

__attribute__((destructor)) void WriteCount() {
  const char* file = std::getenv("CORVANE_ALLOC_COUNT");
  if (file == nullptr || !counting) return;
  const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%ld\n", counted.load());
  if (length > 0) (void)!write(fd, line, static_cast<std::size_t>(length));
  close(fd);
}

}  // namespace

extern "C" int __libc_start_main(MainFn main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtld_fini)(), void* stack_end) {
  program_main = main;
  static StartFn next = reinterpret_cast<StartFn>(dlsym(RTLD_NEXT, "__libc_start_main"));
  return next(CountingMain, argc, argv, init, fini, rtld_fini, stack_end);
}

void* operator new(std::size_t size) {
  if (Fails()) throw std::bad_alloc();
  return Next("plain", size);
}

void* operator new[](std::size_t size) {
  if (Fails()) throw std::bad_alloc();
  return Next("array", size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (Fails()) return nullptr;
  try {
    return Next("plain", size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (Fails()) return nullptr;
  try {
    return Next("array", size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
