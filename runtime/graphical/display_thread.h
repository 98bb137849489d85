// The display's own thread: the one thread that talks to the X display and
// the toolkit.
//
// The X library has no timeout and its writes block when the server stops
// reading, so the program's thread never calls it: the display is opened,
// its events handled, its windows drawn and repainted here, and the
// program's thread hands over work with Post, which never waits. A display
// that does not answer its first round trip in time is given up, and the
// thread left behind in the X library, where it harms nobody: at exit, the
// process ends without the X library's destructors, which would free the
// locks it holds.
//
// The console window is drawn on the X library alone. The toolkit, whose
// start costs dozens of round trips, is started for the first message box:
// a run without one never waits on it.
#ifndef CORVANE_GRAPHICAL_DISPLAY_THREAD_H_
#define CORVANE_GRAPHICAL_DISPLAY_THREAD_H_

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace corvane::graphical {

// What the display told when it was opened.
struct DisplayFacts {
  int width = 0;  // the desktop in pixels
  int height = 0;
  double scale = 1;  // of the message boxes, from the screen's resolution
};

class DisplayThread {
 public:
  using EventHandler = std::function<void(const XEvent&)>;

  // Opens the display that DISPLAY names on a new thread and waits at most
  // `patience` for it to answer; nullptr with a one-line reason otherwise.
  static std::unique_ptr<DisplayThread> Open(const std::string& window_class, std::chrono::milliseconds patience,
                                             std::string* why_not);
  // Closes the windows and waits a moment for the thread to end, no longer:
  // a thread stuck on a stalled display is left to the end of the process.
  ~DisplayThread();
  DisplayThread(const DisplayThread&) = delete;
  DisplayThread& operator=(const DisplayThread&) = delete;

  const DisplayFacts& facts() const;
  const std::string& window_class() const;

  // Runs `task` on the display's thread, soon; never waits. Tasks run in the
  // order they were posted, and not at all once the display is lost.
  void Post(std::function<void()> task);

  // Waits until `done` holds or the display is lost, whichever comes first;
  // false when it was lost. `done` is checked under the lock that Notify
  // takes, and again every half second.
  bool WaitUntil(const std::function<bool()>& done);
  // Wakes WaitUntil to check again: whoever changes what `done` reads calls
  // it, with the change made under the same lock.
  void Notify(const std::function<void()>& change);

  // On the display's thread only, from a task:
  Display* display() const;
  // Events of a window of the X library's own go to its handler, until forgotten.
  void Watch(Window window, EventHandler handler);
  void Forget(Window window);
  // The console window, which the message boxes stand over; 0 while there is none.
  void SetConsoleWindow(Window window);
  Window console_window() const;
  // Starts the toolkit on the display, once.
  void StartToolkit();

  struct Shared;

 private:
  explicit DisplayThread(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Shared> shared_;
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_DISPLAY_THREAD_H_
