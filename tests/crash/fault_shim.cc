// An LD_PRELOAD library that kills, tears or fails the file calls of the
// program it is loaded into, as a crash, a power cut or a broken disk would.
//
// Mutating calls on files (write, pwrite, ftruncate, fsync, fdatasync,
// fchmod, fchown, unlink, rename, renameat2, and an open that may create) are counted
// from 1; calls on standard streams and devices are not. Environment:
//   CORVANE_FAULT_TRACE=file    one line per counted call: "n call path offset size
//                               thread", the thread "main" or "other"
//   CORVANE_FAULT_KILL_AT=n     SIGKILL at counted call n, before it happens...
//   CORVANE_FAULT_TEAR=first|last  ...or, when call n is a write, after the
//                               part before its first (or last) page
//                               boundary is written, as the kernel stops
//                               a write at a page when the process dies
//   CORVANE_FAULT_TEAR=size     ...or, when call n is a write, after the
//                               file grew to the size the write would give
//                               it, with zeros: a power cut after the size
//                               reached the disk and before the bytes did
//   CORVANE_FAULT_GARBAGE=1     ...and with the page after the cut, as far
//                               as the file had bytes there, overwritten
//                               with garbage, as a power cut may leave it
//   CORVANE_FAULT_GARBAGE=beyond  ...the same, also where the file had no
//                               bytes yet, as far as the write would have
//                               grown it
//   CORVANE_FAULT_FAIL=call:suffix:nth:errno  (an open that may create is "open")
//                               the nth call named `call` on a file whose
//                               path ends in `suffix` fails with errno (a
//                               failing close closes the file first); with
//                               nth written "n+", that call and every later
//                               one; the suffix "*" stands for every path
//   CORVANE_FAULT_SIGNAL=signal:n:before|after[,...]
//                               the process sends itself `signal` (a number)
//                               just before or just after counted call n
//                               (also one made to fail), to the whole
//                               process, as a stop from outside would come; several
//                               plans, comma-separated, each act once
// It is built without sanitizers: it runs before the program's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxFd = 1024;
constexpr off_t kPage = 4096;

char* fd_paths[kMaxFd];
long counted = 0;
int fail_seen = 0;

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);

ssize_t RealPwrite(int fd, const void* bytes, size_t size, off_t offset) {
  static PwriteFn real = Real<PwriteFn>("pwrite64");
  return real(fd, bytes, size, offset);
}

const char* PathOf(int fd) { return fd >= 0 && fd < kMaxFd ? fd_paths[fd] : nullptr; }

bool Counts(const char* path) { return path != nullptr && std::strncmp(path, "/dev/", 5) != 0; }

bool EndsWith(const char* path, const char* suffix) {
  size_t n = std::strlen(path);
  size_t m = std::strlen(suffix);
  return n >= m && std::strcmp(path + n - m, suffix) == 0;
}

void Trace(long n, const char* call, const char* path, long long offset, long long size) {
  const char* file = std::getenv("CORVANE_FAULT_TRACE");
  if (file == nullptr) return;
  static int fd = -1;
  if (fd < 0) {
    using OpenFn = int (*)(const char*, int, ...);
    fd = Real<OpenFn>("open")(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }
  char line[4200];
  const char* thread = gettid() == getpid() ? "main" : "other";
  int length = std::snprintf(line, sizeof line, "%ld %s %s %lld %lld %s\n", n, call, path, offset, size, thread);
  if (fd >= 0 && length > 0) Real<WriteFn>("write")(fd, line, static_cast<size_t>(length));
}

// Fails the call when CORVANE_FAULT_FAIL names it; returns the errno or 0.
int PlannedFailure(const char* call, const char* path) {
  const char* plan = std::getenv("CORVANE_FAULT_FAIL");
  if (plan == nullptr || path == nullptr) return 0;
  char name[32] = {};
  char suffix[256] = {};
  char nth_text[16] = {};
  int err = 0;
  if (std::sscanf(plan, "%31[^:]:%255[^:]:%15[^:]:%d", name, suffix, nth_text, &err) != 4) return 0;
  if (std::strcmp(name, call) != 0 || (std::strcmp(suffix, "*") != 0 && !EndsWith(path, suffix))) return 0;
  const int nth = std::atoi(nth_text);
  const bool onwards = EndsWith(nth_text, "+");
  ++fail_seen;
  return fail_seen == nth || (onwards && fail_seen > nth) ? err : 0;
}

// Sends each signal that CORVANE_FAULT_SIGNAL plans for call n at `when`.
void SendPlannedSignals(long n, const char* when) {
  const char* plans = std::getenv("CORVANE_FAULT_SIGNAL");
  for (const char* plan = plans; plan != nullptr && *plan != '\0';) {
    int signal_number = 0;
    long at = 0;
    char moment[8] = {};
    if (std::sscanf(plan, "%d:%ld:%7[a-z]", &signal_number, &at, moment) == 3 && at == n &&
        std::strcmp(moment, when) == 0) {
      kill(getpid(), signal_number);
    }
    plan = std::strchr(plan, ',');
    if (plan != nullptr) ++plan;
  }
}

// The result of a counted call, once it happened: a signal planned after
// it is sent first, the call's errno kept.
template <class T>
T Done(T result) {
  static long done_for = 0;
  if (done_for == counted) return result;  // an uncounted call since
  done_for = counted;
  const int saved_errno = errno;
  SendPlannedSignals(counted, "after");
  errno = saved_errno;
  return result;
}

void Die() {
  kill(getpid(), SIGKILL);
  for (;;) pause();
}

// Counts one call; dies here when it is the one to kill at. A write to be
// torn is torn first.
void Count(const char* call, const char* path, int fd, long long offset, long long size, const void* bytes) {
  ++counted;
  Trace(counted, call, path, offset, size);
  SendPlannedSignals(counted, "before");
  const char* kill_at = std::getenv("CORVANE_FAULT_KILL_AT");
  if (kill_at == nullptr || std::atol(kill_at) != counted) return;
  const char* tear = std::getenv("CORVANE_FAULT_TEAR");
  if (bytes == nullptr || tear == nullptr || size <= 0) Die();
  off_t begin = static_cast<off_t>(offset);
  off_t end = begin + static_cast<off_t>(size);
  off_t first = (begin / kPage + 1) * kPage;
  off_t last = (end - 1) / kPage * kPage;
  off_t cut = begin / kPage * kPage;  // no boundary inside: nothing of it lands
  if (first < end) cut = std::strcmp(tear, "last") == 0 ? last : first;
  struct stat st {};
  fstat(fd, &st);
  if (std::strcmp(tear, "size") == 0) {
    using Fn = int (*)(int, off_t);
    if (end > st.st_size) Real<Fn>("ftruncate64")(fd, end);
    Die();
  }
  if (cut > begin) RealPwrite(fd, bytes, static_cast<size_t>(cut - begin), begin);
  if (const char* garbage_mode = std::getenv("CORVANE_FAULT_GARBAGE")) {
    char garbage[kPage];
    for (off_t i = 0; i < kPage; ++i) garbage[i] = static_cast<char>(0xA5 ^ (i * 31));
    // Beyond the file's end, as far as the write would have grown it.
    off_t file_end = std::strcmp(garbage_mode, "beyond") == 0 && end > st.st_size ? end : st.st_size;
    off_t garbage_end = cut + kPage < file_end ? cut + kPage : file_end;
    if (garbage_end > cut) RealPwrite(fd, garbage, static_cast<size_t>(garbage_end - cut), cut);
  }
  Die();
}

void Remember(int fd, const char* path) {
  if (fd < 0 || fd >= kMaxFd) return;
  std::free(fd_paths[fd]);
  char resolved[4096];
  fd_paths[fd] = strdup(realpath(path, resolved) != nullptr ? resolved : path);
}

// open and open64 alike, by the name of the real one: an open that may
// create is counted, and the file's path kept for the calls on it.
int OpenCounted(const char* real_name, const char* path, int flags, mode_t mode) {
  if ((flags & O_CREAT) != 0 && Counts(path)) {
    Count("open", path, -1, 0, 0, nullptr);
    if (const int err = PlannedFailure("open", path)) return errno = err, -1;
  }
  using OpenFn = int (*)(const char*, int, ...);
  const int fd = Real<OpenFn>(real_name)(path, flags, mode);
  if (fd >= 0) Remember(fd, path);
  return Done(fd);
}

// Counts a mutating call on a file that counts and returns the errno it is
// planned to fail with, or 0.
int Intercepted(const char* call, const char* path, int fd, long long offset, long long size, const void* bytes) {
  if (!Counts(path)) return 0;
  Count(call, path, fd, offset, size, bytes);
  const int err = PlannedFailure(call, path);
  if (err != 0) SendPlannedSignals(counted, "after");  // the call is over: it failed
  return err;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
  va_end(args);
  return OpenCounted("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
  va_end(args);
  return OpenCounted("open64", path, flags, mode);
}

int close(int fd) {
  using CloseFn = int (*)(int);
  const char* path = PathOf(fd);
  int err = PlannedFailure("close", path);
  if (fd >= 0 && fd < kMaxFd) {
    std::free(fd_paths[fd]);
    fd_paths[fd] = nullptr;
  }
  int result = Real<CloseFn>("close")(fd);
  if (err != 0) {
    errno = err;
    return -1;
  }
  return result;
}

ssize_t write(int fd, const void* bytes, size_t size) {
  const char* path = PathOf(fd);
  // Where it writes is asked only of a file that counts.
  if (fd >= 3 && Counts(path)) {
    if (int err = Intercepted("write", path, fd, lseek(fd, 0, SEEK_CUR), static_cast<long long>(size), bytes)) {
      return errno = err, -1;
    }
  }
  return Done(Real<WriteFn>("write")(fd, bytes, size));
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
  const char* path = PathOf(fd);
  if (int err = Intercepted("pwrite", path, fd, offset, static_cast<long long>(size), bytes)) return errno = err, -1;
  return Done(RealPwrite(fd, bytes, size, offset));
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t offset) { return pwrite(fd, bytes, size, offset); }

int ftruncate(int fd, off_t size) {
  const char* path = PathOf(fd);
  if (int err = Intercepted("ftruncate", path, fd, size, 0, nullptr)) return errno = err, -1;
  using Fn = int (*)(int, off_t);
  return Done(Real<Fn>("ftruncate64")(fd, size));
}

int ftruncate64(int fd, off_t size) { return ftruncate(fd, size); }

int fsync(int fd) {
  const char* path = PathOf(fd);
  if (int err = Intercepted("fsync", path, fd, 0, 0, nullptr)) return errno = err, -1;
  using Fn = int (*)(int);
  return Done(Real<Fn>("fsync")(fd));
}

int fdatasync(int fd) {
  const char* path = PathOf(fd);
  if (int err = Intercepted("fdatasync", path, fd, 0, 0, nullptr)) return errno = err, -1;
  using Fn = int (*)(int);
  return Done(Real<Fn>("fdatasync")(fd));
}

int fchmod(int fd, mode_t mode) {
  const char* path = PathOf(fd);
  if (Counts(path)) Count("fchmod", path, fd, 0, 0, nullptr);
  using Fn = int (*)(int, mode_t);
  return Done(Real<Fn>("fchmod")(fd, mode));
}

int fchown(int fd, uid_t uid, gid_t gid) {
  const char* path = PathOf(fd);
  if (Counts(path)) Count("fchown", path, fd, 0, 0, nullptr);
  using Fn = int (*)(int, uid_t, gid_t);
  return Done(Real<Fn>("fchown")(fd, uid, gid));
}

int unlink(const char* path) {
  if (int err = Intercepted("unlink", path, -1, 0, 0, nullptr)) return errno = err, -1;
  using Fn = int (*)(const char*);
  return Done(Real<Fn>("unlink")(path));
}

int rename(const char* from, const char* to) {
  if (Counts(from)) Count("rename", from, -1, 0, 0, nullptr);
  using Fn = int (*)(const char*, const char*);
  return Done(Real<Fn>("rename")(from, to));
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  if (Counts(from)) Count("rename", from, -1, 0, 0, nullptr);
  using Fn = int (*)(int, const char*, int, const char*, unsigned);
  return Real<Fn>("renameat2")(from_dir, from, to_dir, to, flags);
}

}  // extern "C"
