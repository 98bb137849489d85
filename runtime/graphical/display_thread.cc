// The display's own thread.
#include "display_thread.h"

#include <fcntl.h>
#include <unistd.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <deque>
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

  std::mutex mutex;
  std::condition_variable changed;
  Stage stage = Stage::kOpening;
  bool abandoned = false;  // the opener stopped waiting for the display
  bool stopping = false;
  std::string why_not;
  DisplayFacts facts;
  std::deque<std::function<void()>> tasks;
  // A byte in the pipe wakes the toolkit's wait; a full pipe already will.
  int wake[2] = {-1, -1};
  std::thread thread;
};

namespace {

using Shared = DisplayThread::Shared;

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

void Run(const std::shared_ptr<Shared>& shared, const std::string& window_class) {
  DisplayFacts facts;
  std::string why_not;
  Display* display = ConnectDisplay(&facts, &why_not);
  const bool open = display != nullptr;
  {
    const std::lock_guard lock(shared->mutex);
    if (!open || shared->abandoned) {
      shared->stage = open ? Shared::Stage::kEnded : Shared::Stage::kFailed;
      shared->why_not = why_not;
      shared->changed.notify_all();
      return;
    }
    shared->stage = Shared::Stage::kOpen;
    shared->facts = facts;
    shared->changed.notify_all();
  }
  // The program goes on from here; the toolkit's own round trips, many of
  // them, are this thread's alone.
  StartToolkit(display, window_class);
  Fl::add_fd(shared->wake[0], FL_READ, RunTasks, shared.get());
  constexpr double kRecheckSeconds = 1;
  for (;;) {
    {
      const std::lock_guard lock(shared->mutex);
      if (shared->stopping) break;
    }
    if (DisplayLost()) break;
    Fl::wait(kRecheckSeconds);
  }
  if (!DisplayLost()) {
    // What is still open goes: the windows leave the screen before the process does.
    while (Fl_Window* window = Fl::first_window()) window->hide();
    Fl::flush();
  }
  const std::lock_guard lock(shared->mutex);
  shared->stage = Shared::Stage::kEnded;
  shared->tasks.clear();
  shared->changed.notify_all();
}

}  // namespace

std::unique_ptr<DisplayThread> DisplayThread::Open(const std::string& window_class,
                                                   std::chrono::milliseconds patience, std::string* why_not) {
  auto shared = std::make_shared<Shared>();
  if (shared->wake[0] < 0) {
    *why_not = "no pipe to reach the display's thread";
    return nullptr;
  }
  std::unique_lock lock(shared->mutex);
  shared->thread = std::thread(Run, shared, window_class);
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
  const DisplayFacts facts = shared->facts;
  lock.unlock();
  return std::unique_ptr<DisplayThread>(new DisplayThread(std::move(shared), facts));
}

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
    if (shared_->stage != Shared::Stage::kOpen || shared_->stopping) return;
    shared_->tasks.push_back(std::move(task));
  }
  Wake(*shared_);
}

bool DisplayThread::WaitUntil(const std::function<bool()>& done) {
  // The bound only lets the waiter look again at what it waits for.
  constexpr auto kRecheck = std::chrono::milliseconds(500);
  std::unique_lock lock(shared_->mutex);
  while (!done() && shared_->stage != Shared::Stage::kEnded && !DisplayLost()) shared_->changed.wait_for(lock, kRecheck);
  return done();
}

void DisplayThread::Notify(const std::function<void()>& change) {
  const std::lock_guard lock(shared_->mutex);
  change();
  shared_->changed.notify_all();
}

}  // namespace corvane::graphical
