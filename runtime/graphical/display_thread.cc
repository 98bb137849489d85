// The display's own thread.
#include "display_thread.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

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
  Stage stage = Stage::kOpening;
  bool abandoned = false;  // the opener stopped waiting for the display
  bool stopping = false;
  std::string why_not;
  DisplayFacts facts;
  std::deque<std::function<void()>> tasks;

  // The display thread's alone:
  Display* display = nullptr;
  std::string window_class;
  bool toolkit = false;
  std::map<Window, EventHandler> watched;

  // A byte in the pipe wakes the display's thread; a full pipe already will.
  int wake[2] = {-1, -1};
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
  while (::read(fd, drained, sizeof drained) > 0) {
  }
  std::deque<std::function<void()>> tasks;
  {
    const std::lock_guard lock(shared.mutex);
    tasks.swap(shared.tasks);
  }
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
  if (event != 0 || fl_xevent == nullptr || toolkit_shared == nullptr) return 0;
  const bool ours = toolkit_shared->watched.count(fl_xevent->xany.window) != 0;
  if (ours) Dispatch(*toolkit_shared, *fl_xevent);
  return ours ? 1 : 0;
}

// Until the toolkit runs: the X library's events and the posted tasks.
void HandleEventsOnce(Shared& shared) {
  Display* display = shared.display;
  XFlush(display);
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

void Run(const std::shared_ptr<Shared>& shared) {
  DisplayFacts facts;
  std::string why_not;
  Display* display = ConnectDisplay(&facts, &why_not);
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
  const std::lock_guard lock(shared->mutex);
  shared->stage = Shared::Stage::kEnded;
  shared->tasks.clear();
  shared->changed.notify_all();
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
    shared->thread.detach();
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
  const std::lock_guard lock(shared_->mutex);
  change();
  shared_->changed.notify_all();
}

Display* DisplayThread::display() const { return shared_->display; }

void DisplayThread::Watch(Window window, EventHandler handler) { shared_->watched[window] = std::move(handler); }

void DisplayThread::Forget(Window window) { shared_->watched.erase(window); }

void DisplayThread::StartToolkit() {
  if (shared_->toolkit) return;
  StartToolkitOn(shared_->display, shared_->window_class);
  toolkit_shared = shared_.get();
  Fl::add_handler(ForeignEvent);
  Fl::add_fd(shared_->wake[0], FL_READ, RunTasks, shared_.get());
  shared_->toolkit = true;
}

}  // namespace corvane::graphical
