// A POSIX parent sees the low eight bits of the exit code: a failure must
// never come out as 0 there.
#include <gtest/gtest.h>

#include "run/process_exit.h"

namespace corvane {
namespace {

TEST(ProcessExitCodeTest, NoFailureLevelComesOutAsSuccess) {
  struct Case {
    int level;
    int code;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{255, 255}, Case{999, 999}, Case{256, 1}, Case{512, 1},
                       Case{-256, 1}, Case{-1, -1}}) {
    EXPECT_EQ(ProcessExitCode(c.level), c.code) << "level " << c.level;
    if (c.level != 0) {
      EXPECT_NE(ProcessExitCode(c.level) & 0xFF, 0) << "level " << c.level;
    }
  }
}

}  // namespace
}  // namespace corvane
