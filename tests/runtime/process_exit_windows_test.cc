// A Windows parent reads the whole exit code (GetExitCodeProcess): every
// level goes out as it is, 999 as 999.
#include <gtest/gtest.h>

#include "run/process_exit.h"

namespace corvane {
namespace {

TEST(ProcessExitCodeTest, EveryLevelGoesOutWhole) {
  for (const int level : {0, 1, 255, 256, 999, -1}) EXPECT_EQ(ProcessExitCode(level), level) << "level " << level;
}

}  // namespace
}  // namespace corvane
