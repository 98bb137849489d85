// Stop signals: noted by the handler, acted on by the runtime.
#include "tables/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "console/terminal_signals.h"
#include "core/printable_text.h"
#include "core/process_state.h"
#include "output/application.h"
#include "tables/work_area.h"

namespace corvane {

std::atomic<int> noted_stop_signal{0};

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t kStopCount = std::size(kStopSignals);

// The self-pipe: made once, kept for the process's life, non-blocking at
// both ends. Its read end is readable from the first signal on.
int stop_pipe[2] = {-1, -1};
struct sigaction previous[kStopCount];
bool caught[kStopCount];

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

const char* SignalName(int signal_number) {
  switch (signal_number) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
  }
  return "a signal";
}

// What became of the tables, as one clause of the stop line.
std::string RollBackTables() {
  std::string fate;
  for (const AreaRollback& area : RollBackAllAreas()) {
    if (!fate.empty()) fate += "; ";
    if (area.status.ok()) {
      fate += area.file_name + " was rolled back to its last commit";
    } else {
      fate += area.file_name + " could not be rolled back (" + area.status.message +
              "); its journal puts it back at its next open";
    }
  }
  return fate.empty() ? "no table was open" : fate;
}

[[noreturn]] void EndBySignal(int signal_number) {
  ReleaseStopSignals();
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

}  // namespace

void CatchStopSignals() {
  if (stop_pipe[0] < 0 && pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  DrainPipe();
  noted_stop_signal.store(0, std::memory_order_relaxed);
  for (std::size_t i = 0; i < kStopCount; ++i) {
    struct sigaction current;
    sigaction(kStopSignals[i], nullptr, &current);
    caught[i] = current.sa_handler != SIG_IGN;
    if (!caught[i]) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnStopSignal;
    // Blocking calls other than the waits that watch the pipe go on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) sigaddset(&action.sa_mask, s);
    sigaction(kStopSignals[i], &action, &previous[i]);
  }
  console::SetStopDescriptor(stop_pipe[0]);
}

void ReleaseStopSignals() {
  console::SetStopDescriptor(-1);
  for (std::size_t i = 0; i < kStopCount; ++i) {
    if (caught[i]) sigaction(kStopSignals[i], &previous[i], nullptr);
    caught[i] = false;
  }
}

int StopSignalDescriptor() {
  for (bool is_caught : caught) {
    if (is_caught) return stop_pipe[0];
  }
  return -1;
}

void StopBySignal(std::string_view on_screen) {
  const int signal_number = noted_stop_signal.load(std::memory_order_relaxed);
  const std::string fate = RollBackTables();
  // The terminal first, so that the line lands on the screen the user keeps.
  CloseProcessConsole();
  std::fflush(stdout);
  std::string line = ProgramShortName() + ": stopped by " + SignalName(signal_number) + "; " + fate;
  if (!on_screen.empty()) line += "; the error on screen was: " + std::string(on_screen);
  // File names, system messages and the error's text come from outside.
  std::fprintf(stderr, "%s\n", PrintableText(line).c_str());
  std::fflush(stderr);
  EndBySignal(signal_number);
}

}  // namespace corvane
