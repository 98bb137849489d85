/*
 * Hands one job at a time to a worker thread: Start() sets busy_, Run() clears it after the job,
 * and Wait() sleeps in between, all under one mutex.
 */
#include "dbf/background_writer.h"

#include <cassert>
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
    StartThread();
    if (!thread_.joinable()) {  // no thread to be had: the job is done here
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
    // A job still pending at shutdown is run first, because busy_ outranks stopping_ here.
    if (!busy_) return;  // stopping, with nothing in flight
    std::function<void()> job = std::move(job_);
    // Unlocked while the job runs, so that Wait() and the destructor can take the mutex.
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace corvane::dbf
