/*
 * Gives the terminal back on a fatal signal or at exit(). Arming saves the settings in shared
 * globals and installs the handlers; a handler reads those globals, restores, reinstates the
 * disposition it replaced and raises the signal again. The stop descriptor is consulted while
 * arming, so one set later does not change which signals are caught. Window-size watching is
 * separate: its handler only sets a flag.
 */
#include "console/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace corvane::console {
namespace {

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kFatalCount = std::size(kFatalSignals);

int g_stop_fd = -1;

// The signals a stop descriptor stands for are not ours to restore on.
bool LeftToStopDescriptor(int signal_number) { return g_stop_fd >= 0 && signal_number != SIGQUIT; }

// Everything a handler reads lives here, written only with the fatal signals
// blocked, so a handler never sees half an update.
int g_fd = -1;
termios g_settings;
char g_leave[256];
std::size_t g_leave_size = 0;
// Indexed like kFatalSignals; an entry holds a disposition to put back only while g_installed is
// true at the same index.
struct sigaction g_previous[kFatalCount];
bool g_installed[kFatalCount];
bool g_exit_hook_registered = false;

struct sigaction g_previous_winch;
volatile sig_atomic_t g_window_changed = 0;

// Only async-signal-safe calls: tcsetattr, write.
void RestoreNow() {
  // The exit hook stays registered for good, so this test turns it into a no-op after a disarm or
  // a handled signal.
  if (g_fd < 0) return;
  const int saved_errno = errno;
  tcsetattr(g_fd, TCSANOW, &g_settings);
  std::size_t done = 0;
  // write() may take only part of the bytes; an error or a zero ends the loop instead of spinning
  // in a dying process.
  while (done < g_leave_size) {
    const ssize_t n = write(g_fd, g_leave + done, g_leave_size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  errno = saved_errno;
}

void OnFatalSignal(int signal_number) {
  RestoreNow();
  g_fd = -1;
  for (std::size_t i = 0; i < kFatalCount; ++i) {
    if (kFatalSignals[i] == signal_number && g_installed[i]) {
      sigaction(signal_number, &g_previous[i], nullptr);
    }
  }
  // Blocked while we run; acts with the previous disposition once we return.
  raise(signal_number);
}

void OnWindowChange(int) { g_window_changed = 1; }

// Holds the four signals back for a scope. One that arrives meanwhile stays pending and is
// delivered once the destructor restores the earlier mask.
class FatalSignalsBlocked {
 public:
  FatalSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kFatalSignals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~FatalSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  FatalSignalsBlocked(const FatalSignalsBlocked&) = delete;
  FatalSignalsBlocked& operator=(const FatalSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

void ArmTerminalRestore(int fd) {
  FatalSignalsBlocked blocked;
  if (tcgetattr(fd, &g_settings) != 0) return;
  g_fd = fd;
  // Arming empties the leave sequence, so it has to be set after arming.
  g_leave_size = 0;
  if (!g_exit_hook_registered) {
    std::atexit(RestoreNow);
    g_exit_hook_registered = true;
  }
  for (std::size_t i = 0; i < kFatalCount; ++i) {
    struct sigaction current;
    sigaction(kFatalSignals[i], nullptr, &current);
    // With a stop descriptor set and nothing ignored, only SIGQUIT, index 3, is installed.
    g_installed[i] = current.sa_handler != SIG_IGN && !LeftToStopDescriptor(kFatalSignals[i]);
    if (!g_installed[i]) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // Masks all four during the handler, so a second fatal signal cannot cut into a restore under
    // way.
    for (int s : kFatalSignals) sigaddset(&action.sa_mask, s);
    sigaction(kFatalSignals[i], &action, &g_previous[i]);
  }
}

void SetTerminalLeaveSequence(std::string_view bytes) {
  FatalSignalsBlocked blocked;
  g_leave_size = std::min(bytes.size(), sizeof g_leave - 1);
  std::memcpy(g_leave, bytes.data(), g_leave_size);
}

void DisarmTerminalRestore() {
  FatalSignalsBlocked blocked;
  for (std::size_t i = 0; i < kFatalCount; ++i) {
    if (g_installed[i]) sigaction(kFatalSignals[i], &g_previous[i], nullptr);
    g_installed[i] = false;
  }
  g_fd = -1;
  g_leave_size = 0;
}

void SetStopDescriptor(int fd) { g_stop_fd = fd; }
int StopDescriptor() { return g_stop_fd; }

void WatchWindowSize(bool watch) {
  if (watch) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnWindowChange;  // no SA_RESTART: poll() must wake
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, &g_previous_winch);
  } else {
    sigaction(SIGWINCH, &g_previous_winch, nullptr);
  }
  // A change noted before this call is not reported to the new watcher.
  g_window_changed = 0;
}

bool TakeWindowSizeChange() {
  const bool changed = g_window_changed != 0;
  // The flag keeps no count: several changes between two calls are reported as one.
  g_window_changed = 0;
  return changed;
}

}  // namespace corvane::console
