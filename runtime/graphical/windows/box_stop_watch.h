// A stop that comes while a message box waits ends the box without an
// answer, so that the runtime can roll the run back.
//
// A thread of its own waits on the runtime's stop event beside the box and,
// when it is set, posts WM_QUIT to the box's thread: the box's modal loop
// takes it as its end and posts it again, which Stopped() takes back.
#ifndef CORVANE_GRAPHICAL_WINDOWS_BOX_STOP_WATCH_H_
#define CORVANE_GRAPHICAL_WINDOWS_BOX_STOP_WATCH_H_

#include <windows.h>

#include <atomic>
#include <thread>

namespace corvane::graphical {

class BoxStopWatch {
 public:
  // On the thread that shows the box, before it shows it; watches nothing
  // while no run catches stops.
  BoxStopWatch();
  ~BoxStopWatch();
  BoxStopWatch(const BoxStopWatch&) = delete;
  BoxStopWatch& operator=(const BoxStopWatch&) = delete;

  // Once the box returned: whether a stop ended it.
  bool Stopped();

 private:
  HANDLE done_ = nullptr;
  std::atomic<bool> stopped_ = false;
  std::thread watcher_;
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_WINDOWS_BOX_STOP_WATCH_H_
