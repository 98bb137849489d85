// The display's own thread.
#include "display_thread.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "captured_stderr.h"
#include "corvane/window_system.h"
#include "display.h"

namespace corvane::graphical {

struct DisplayThread::Shared {
  enum class Stage { kOpening, kOpen, kFailed, kEnded };

  Shared() {
    if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
  }
  ~Shared() {
    for (int fd : wake) {
      if (fd >= 0) ::close(fd);
    }
  }

  // Under the mutex:
  std::mutex mutex;
  std::condition_variable changed;
  // Leaves kOpening once, for kOpen, kFailed or kEnded; only kOpen changes again, to kEnded. Tasks
  // are accepted in kOpen alone.
  Stage stage = Stage::kOpening;
  bool abandoned = false;  // the opener stopped waiting for the display
  bool stopping = false;
  std::string why_not;
  DisplayFacts facts;
  std::deque<std::function<void()>> tasks;

  // What the X library writes while it opens the display.
  CapturedStderr opening_says;

  // The display thread's alone:
  Display* display = nullptr;
  std::string window_class;
  bool toolkit = false;
  std::map<Window, EventHandler> watched;
  Window console = 0;

  // A byte in the pipe wakes the display's thread; a full pipe already will.
  int wake[2] = {-1, -1};
  // Must be joined or detached before the last share goes, since destroying a joinable std::thread
  // ends the process.
  std::thread thread;
};

namespace {

using Shared = DisplayThread::Shared;

constexpr double kRecheckSeconds = 1;

// The toolkit's handlers take no argument of ours: there is one display.
Shared* toolkit_shared = nullptr;

void Wake(Shared& shared) {
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = ::write(shared.wake[1], &byte, 1);
}

void RunTasks(int fd, void* data) {
  auto& shared = *static_cast<Shared*>(data);
  char drained[64];
  // The pipe is emptied before the queue is taken. The other way round, a task posted in between
  // would lose its wake-up byte and lie there until the next one.
  while (::read(fd, drained, sizeof drained) > 0) {
  }
  std::deque<std::function<void()>> tasks;
  {
    const std::lock_guard lock(shared.mutex);
    tasks.swap(shared.tasks);
  }
  // The lock is free again here, so a task may itself call Post or Notify; what it posts waits for
  // the next round.
  for (auto& task : tasks) {
    if (DisplayLost()) return;
    task();
  }
}

void Dispatch(Shared& shared, const XEvent& event) {
  if (const auto watcher = shared.watched.find(event.xany.window); watcher != shared.watched.end()) {
    watcher->second(event);
  }
}

// The events the toolkit does not know, for the windows of our own.
int ForeignEvent(int event) {
  // The toolkit passes 0 for a system event it does not recognize, and leaves the event itself in
  // fl_xevent.
  if (event != 0 || fl_xevent == nullptr || toolkit_shared == nullptr) return 0;
  const bool ours = toolkit_shared->watched.count(fl_xevent->xany.window) != 0;
  if (ours) Dispatch(*toolkit_shared, *fl_xevent);
  return ours ? 1 : 0;
}

// Until the toolkit runs: the X library's events and the posted tasks.
void HandleEventsOnce(Shared& shared) {
  Display* display = shared.display;
  XFlush(display);
  // Events the library has already read into its own queue do not make the socket readable, so
  // poll may sleep only when that queue is empty.
  if (XPending(display) == 0) {
    pollfd ready[2] = {{ConnectionNumber(display), POLLIN, 0}, {shared.wake[0], POLLIN, 0}};
    ::poll(ready, 2, static_cast<int>(kRecheckSeconds * 1000));
  }
  while (!DisplayLost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Dispatch(shared, event);
  }
  if (!DisplayLost()) RunTasks(shared.wake[0], &shared);
}

// What the X library said while the display opened, as one line: its
// lines joined by "; ", what trails the last one dropped.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line.empty() && line.back() != ' ') line += "; ";
      continue;
    }
    line += c;
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
  return line;
}

// However the thread ends, by its own return or by leaving the X library
// where the connection broke (display.h), the program's thread hears of it.
class EndsTheThread {
 public:
  explicit EndsTheThread(Shared& shared) : shared_(shared) {}
  ~EndsTheThread() {
    const std::lock_guard lock(shared_.mutex);
    shared_.stage = Shared::Stage::kEnded;
    shared_.tasks.clear();
    shared_.changed.notify_all();
  }
  EndsTheThread(const EndsTheThread&) = delete;
  EndsTheThread& operator=(const EndsTheThread&) = delete;

 private:
  Shared& shared_;
};

void Run(const std::shared_ptr<Shared>& shared) {
  DisplayFacts facts;
  std::string why_not;
  shared->opening_says.Begin();
  Display* display = ConnectDisplay(&facts, &why_not);
  if (const std::string said = OneLine(shared->opening_says.End()); !said.empty()) {
    if (display == nullptr) {
      why_not += ": " + said;
    } else {
      ReportFromWindowSystem("the X display says: " + said);
    }
  }
  {
    const std::lock_guard lock(shared->mutex);
    if (display == nullptr || shared->abandoned) {
      shared->stage = display != nullptr ? Shared::Stage::kEnded : Shared::Stage::kFailed;
      shared->why_not = why_not;
      shared->changed.notify_all();
      return;
    }
    shared->stage = Shared::Stage::kOpen;
    shared->facts = facts;
    shared->changed.notify_all();
  }
  shared->display = display;
  const EndsTheThread ends(*shared);
  for (;;) {
    {
      const std::lock_guard lock(shared->mutex);
      if (shared->stopping) break;
    }
    if (DisplayLost()) break;
    if (shared->toolkit) {
      Fl::wait(kRecheckSeconds);
    } else {
      HandleEventsOnce(*shared);
    }
  }
  if (!DisplayLost()) {
    // What was asked before the end is done, and the windows leave the
    // screen before the process does.
    RunTasks(shared->wake[0], shared.get());
    if (shared->toolkit) {
      while (Fl_Window* window = Fl::first_window()) window->hide();
    }
    XFlush(display);
  }
}

// The X libraries free their locks and buffers when the process exits
// (the global lock, the name of the authority file), from their exit
// handlers and library destructors, though a thread left behind on a
// display that stopped answering may hold or write them. With such a
// thread about, the process ends at exit without them: its output flushed,
// nothing freed under the thread.
void EndWithoutFreeing(int status, void*) {
  std::fflush(nullptr);
  ::_exit(status);
}
void LeftBehindInTheXLibrary() {
  static std::once_flag registered;
  std::call_once(registered, [] { ::on_exit(EndWithoutFreeing, nullptr); });
}

}  // namespace

std::unique_ptr<DisplayThread> DisplayThread::Open(const std::string& window_class, std::chrono::milliseconds patience,
                                                   std::string* why_not) {
  auto shared = std::make_shared<Shared>();
  if (shared->wake[0] < 0) {
    *why_not = "no pipe to reach the display's thread";
    return nullptr;
  }
  shared->window_class = window_class;
  std::unique_lock lock(shared->mutex);
  // Signals are the run's: blocked from the thread's first instruction,
  // which inherits the mask, so that a stop reaches the thread acting on it.
  sigset_t every_signal;
  sigset_t previous;
  sigfillset(&every_signal);
  pthread_sigmask(SIG_BLOCK, &every_signal, &previous);
  try {
    shared->thread = std::thread(Run, shared);
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    *why_not = "no thread can be started for the display";
    return nullptr;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  const bool answered =
      shared->changed.wait_for(lock, patience, [&] { return shared->stage != Shared::Stage::kOpening; });
  if (!answered) {
    shared->abandoned = true;
    shared->opening_says.End();
    shared->thread.detach();
    LeftBehindInTheXLibrary();
    *why_not = "the X display did not answer";
    return nullptr;
  }
  if (shared->stage != Shared::Stage::kOpen) {
    lock.unlock();
    shared->thread.join();
    *why_not = shared->why_not;
    return nullptr;
  }
  lock.unlock();
  return std::unique_ptr<DisplayThread>(new DisplayThread(std::move(shared)));
}

// Both are set before Open returns and never change after.
const DisplayFacts& DisplayThread::facts() const { return shared_->facts; }
const std::string& DisplayThread::window_class() const { return shared_->window_class; }

DisplayThread::~DisplayThread() {
  constexpr auto kPatience = std::chrono::seconds(1);
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  Wake(*shared_);
  const bool ended =
      shared_->changed.wait_for(lock, kPatience, [&] { return shared_->stage == Shared::Stage::kEnded; });
  lock.unlock();
  if (ended) {
    shared_->thread.join();
  } else {
    shared_->thread.detach();
    LeftBehindInTheXLibrary();
  }
}

void DisplayThread::Post(std::function<void()> task) {
  {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->stage != Shared::Stage::kOpen) return;
    shared_->tasks.push_back(std::move(task));
  }
  Wake(*shared_);
}

bool DisplayThread::WaitUntil(const std::function<bool()>& done) {
  // The bound only lets the waiter look again at what it waits for.
  constexpr auto kRecheck = std::chrono::milliseconds(500);
  std::unique_lock lock(shared_->mutex);
  while (!done() && shared_->stage != Shared::Stage::kEnded && !DisplayLost())
    shared_->changed.wait_for(lock, kRecheck);
  return done();
}

void DisplayThread::Notify(const std::function<void()>& change) {
  // Changing the state under the lock keeps the change from falling between a waiter's test and
  // its sleep, where the wake-up would be missed.
  const std::lock_guard lock(shared_->mutex);
  change();
  shared_->changed.notify_all();
}

Display* DisplayThread::display() const { return shared_->display; }

void DisplayThread::Watch(Window window, EventHandler handler) { shared_->watched[window] = std::move(handler); }

void DisplayThread::Forget(Window window) { shared_->watched.erase(window); }

void DisplayThread::SetConsoleWindow(Window window) { shared_->console = window; }

Window DisplayThread::console_window() const { return shared_->console; }

void DisplayThread::StartToolkit() {
  if (shared_->toolkit) return;
  StartToolkitOn(shared_->display, shared_->window_class);
  toolkit_shared = shared_.get();
  Fl::add_handler(ForeignEvent);
  Fl::add_fd(shared_->wake[0], FL_READ, RunTasks, shared_.get());
  // Run reads this at its next turn. Tasks come last in HandleEventsOnce, so from here on only the
  // toolkit takes events off the connection, and ForeignEvent passes on those of watched windows.
  shared_->toolkit = true;
}

}  // namespace corvane::graphical
