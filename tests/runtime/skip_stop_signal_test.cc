// The skip to the next record in memory, which runs inline in the program,
// stops for a stop signal that came, as every table operation does: the
// run ends by the signal and does not move on to the next record.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "corvane/stop_signals.h"
#include "corvane/work_area.h"
#include "runtime_fixture.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace corvane {
namespace {

using program_test::TableImage;

class SkipStopSignal : public test_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LoadTableEngines();
  }
  program_test::ScratchDrive drive_;
};

TEST_F(SkipStopSignal, EndsTheRunByTheSignalInsteadOfMovingOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path =
      drive_.Put("S.DBF", TableImage(0x03, {{"UNITS", 'N', 3}}, {{false, {"1"}}, {false, {"2"}}, {false, {"3"}}}));
  ASSERT_TRUE(DBUSEAREA(true, {}, path, "S", false, false).is_true());
  EXPECT_EXIT(
      {
        noted_stop_signal.store(SIGTERM);
        DBSKIP();
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "stopped by SIGTERM");
  DBCLOSEAREA();
}

}  // namespace
}  // namespace corvane
