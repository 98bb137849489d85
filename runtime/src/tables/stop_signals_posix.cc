// Stop signals on POSIX: noted by the handler, acted on by the runtime.
#include "tables/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "console/terminal_signals.h"

namespace corvane {

namespace {

// The signals that are ignored for the run: their default would end it
// without a word in the middle of a write.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// The self-pipe: made once, kept for the process's life, non-blocking at
// both ends. Its read end is readable from the first signal on.
int stop_pipe[2] = {-1, -1};
struct sigaction previous[NSIG];
bool taken[NSIG];  // by the run: caught as a stop, or ignored

// SIGRTMIN and SIGRTMAX are not constants: the C library keeps the first few.
std::vector<int> StopSignals() {
  std::vector<int> signals = {SIGTERM,   SIGINT,  SIGHUP, SIGUSR1, SIGUSR2,  SIGALRM,
                              SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT};
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  return signals;
}

void OnStopSignal(int signal_number) {
  const int saved_errno = errno;
  int none = 0;
  noted_stop_signal.compare_exchange_strong(none, signal_number, std::memory_order_relaxed);
  const char byte = 1;
  // A full pipe is readable already; nothing is lost by a failed write.
  [[maybe_unused]] const ssize_t written = write(stop_pipe[1], &byte, 1);
  errno = saved_errno;
}

void DrainPipe() {
  char bytes[64];
  while (read(stop_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

// Takes the signal for the run with `handler`, unless it was ignored.
void Take(int signal_number, void (*handler)(int), const sigset_t& mask) {
  struct sigaction current;
  if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  // Blocking calls other than the waits that watch the pipe go on.
  action.sa_flags = SA_RESTART;
  action.sa_mask = mask;
  taken[signal_number] = sigaction(signal_number, &action, &previous[signal_number]) == 0;
}

}  // namespace

std::string StopName(int signal_number) {
  if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX) {
    return "SIGRTMIN+" + std::to_string(signal_number - SIGRTMIN);
  }
  const char* abbreviation = sigabbrev_np(signal_number);
  return abbreviation != nullptr ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal_number);
}

void EndByStop(int signal_number) {
  ReleaseStopSignals();
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

void CatchStopSignals() {
  if (stop_pipe[0] < 0 && pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  DrainPipe();
  noted_stop_signal.store(0, std::memory_order_relaxed);
  const std::vector<int> stops = StopSignals();
  sigset_t mask;
  sigemptyset(&mask);
  for (int s : stops) sigaddset(&mask, s);
  for (int s : stops) Take(s, OnStopSignal, mask);
  for (int s : kIgnoredSignals) Take(s, SIG_IGN, mask);
  console::SetStopDescriptor(stop_pipe[0]);
}

void ReleaseStopSignals() {
  console::SetStopDescriptor(-1);
  for (int s = 1; s < NSIG; ++s) {
    if (taken[s]) sigaction(s, &previous[s], nullptr);
    taken[s] = false;
  }
}

// Logoff and shutdown reach the process as SIGHUP or SIGTERM.
void WatchSessionEnd() {}

int StopSignalDescriptor() {
  for (int s : StopSignals()) {
    if (taken[s]) return stop_pipe[0];
  }
  return -1;
}

}  // namespace corvane
