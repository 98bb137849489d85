// A stop that comes while a message box waits.
#include "box_stop_watch.h"

#include "corvane/stop_signals.h"

namespace corvane::graphical {

BoxStopWatch::BoxStopWatch() {
  const int descriptor = StopSignalDescriptor();
  if (descriptor < 0) return;
  done_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (done_ == nullptr) return;
  // The thread's message queue exists from here on: a WM_QUIT posted before
  // the box's loop runs waits there for it.
  MSG message{};
  ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  const DWORD box_thread = ::GetCurrentThreadId();
  // The runtime's manual-reset event: waiting on it takes nothing from the
  // runtime's own waits.
  HANDLE stop = ::LongToHandle(descriptor);
  watcher_ = std::thread([this, stop, box_thread] {
    const HANDLE events[] = {stop, done_};
    if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) return;
    stopped_ = true;
    ::PostThreadMessageW(box_thread, WM_QUIT, 0, 0);
  });
}

BoxStopWatch::~BoxStopWatch() {
  if (watcher_.joinable()) {
    ::SetEvent(done_);
    watcher_.join();
  }
  if (done_ != nullptr) ::CloseHandle(done_);
}

bool BoxStopWatch::Stopped() {
  if (!watcher_.joinable()) return false;
  ::SetEvent(done_);
  watcher_.join();
  if (!stopped_) return false;
  MSG message{};
  while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  return true;
}

}  // namespace corvane::graphical
