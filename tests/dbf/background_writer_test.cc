// The table's writer thread: its jobs run apart from the caller, one after
// the other, and with the stop signals blocked, so that a stop signal is
// always taken by the thread that rolls the tables back.
#include "dbf/background_writer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>
#include <vector>

namespace corvane::dbf {
namespace {

bool Blocked(const sigset_t& mask) {
  return sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGHUP) == 1;
}

TEST(BackgroundWriterTest, JobsRunInTurnOnAThreadThatHasTheStopSignalsBlocked) {
  BackgroundWriter writer;
  std::vector<int> done;
  std::thread::id job_thread;
  sigset_t job_mask;
  sigemptyset(&job_mask);
  for (int job = 0; job < 3; ++job) {
    writer.Start([&, job] {
      job_thread = std::this_thread::get_id();
      pthread_sigmask(SIG_BLOCK, nullptr, &job_mask);
      done.push_back(job);
    });
    writer.Wait();
  }
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
  EXPECT_NE(job_thread, std::this_thread::get_id());
  EXPECT_TRUE(Blocked(job_mask));
  sigset_t own_mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &own_mask);
  EXPECT_FALSE(Blocked(own_mask)) << "the caller's own mask is as it was";
}

}  // namespace
}  // namespace corvane::dbf
