// One thread that runs the table's durable writes (a journal batch, its
// sync, the table write) while the caller works on the next window, or
// reads the window after the caller's.
//
// At most one job is in flight; Wait() returns once it has finished. The
// thread is started with the first job; on POSIX systems it has every
// signal blocked, so that the stop signals reach the thread that acts on
// them (Windows delivers its console events on a thread of their own).
// Where no thread can be started, Start() runs the job itself.
#ifndef CORVANE_RUNTIME_DBF_BACKGROUND_WRITER_H_
#define CORVANE_RUNTIME_DBF_BACKGROUND_WRITER_H_

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace corvane::dbf {

class BackgroundWriter {
 public:
  BackgroundWriter() = default;
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;
  ~BackgroundWriter();

  // Runs `job` on the thread; none may be in flight.
  void Start(std::function<void()> job);
  // Returns once no job is in flight.
  void Wait();

 private:
  // Starts thread_ running Run(); leaves it unjoinable where no thread
  // can be had.
  void StartThread();
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;  // the next to run
  bool busy_ = false;          // a job was started and has not finished
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_BACKGROUND_WRITER_H_
