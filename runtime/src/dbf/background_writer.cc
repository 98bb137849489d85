#include "dbf/background_writer.h"

#include <signal.h>

#include <cassert>
#include <system_error>
#include <utility>

namespace corvane::dbf {

BackgroundWriter::~BackgroundWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWriter::Start(std::function<void()> job) {
  if (!thread_.joinable()) {
    // Every signal goes to the thread that acts on it, not here: blocked
    // from the thread's first instruction, which inherits the mask.
    sigset_t every_signal;
    sigset_t previous;
    sigfillset(&every_signal);
    pthread_sigmask(SIG_BLOCK, &every_signal, &previous);
    try {
      thread_ = std::thread(&BackgroundWriter::Run, this);
    } catch (const std::system_error&) {
      // No thread to be had: the job is done here, as without one.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!thread_.joinable()) {
      job();
      return;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    assert(!busy_);
    job_ = std::move(job);
    busy_ = true;
  }
  changed_.notify_all();
}

void BackgroundWriter::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
}

void BackgroundWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;  // stopping, with nothing in flight
    std::function<void()> job = std::move(job_);
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace corvane::dbf
