// Memory that runs out at each allocation of a run in turn: the allocation
// library (allocation_shim.cc) fails allocation n of the program, for every
// n of a whole run and a few past its end, one run each, on a small table
// without a terminal. Every run must end by itself (no abort, no core) with
// exit code 0 or 1, leave the table all-old or all-new with nothing beside
// it, and the next run must complete the job. The table is small, so that
// the sweep stays quick; the allocations of a run hardly grow with its
// records (CORVANE_SWEEP_RECORDS sets them, as for the kill sweep).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "aging_reset_run.h"
#include "faulty_run.h"
#include "file_contents.h"

namespace crash_test {
namespace {

using namespace test_support;

uint32_t Records() {
  const char* records = std::getenv("CORVANE_SWEEP_RECORDS");
  return records != nullptr ? static_cast<uint32_t>(std::atoi(records)) : 20;
}

ChildResult RunWithAllocations(const ScratchDrive& drive, std::map<std::string, std::string> plan) {
  std::map<std::string, std::string> environment = FaultEnvironment(std::move(plan));
  environment["LD_PRELOAD"] = ALLOCATION_SHIM;
  return program_test::RunAgingReset(drive.root(), environment);
}

TEST(MemorySweep, EveryFailedAllocationEndsTheRunWithTheTableWhole) {
  const std::string original = SampleTable(Records());
  ScratchDrive counted;
  counted.Put(kTablePath, original);
  const std::string count_file = counted.root() + "/allocations";
  const ChildResult clean = RunWithAllocations(counted, {{"CORVANE_ALLOC_COUNT", count_file}});
  ASSERT_EQ(clean.exit_code, 0) << clean.err;
  const std::string reset = WithoutDate(ReadFile(counted.root() + "/" + kTablePath));
  long allocations = 0;
  std::ifstream(count_file) >> allocations;
  ASSERT_GT(allocations, 50) << "the library counted no allocations";

  int ended_by_error = 0;
  for (long n = 1; n <= allocations + 3; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations) + " failed");
    ScratchDrive drive;
    const std::string table = drive.Put(kTablePath, original);
    const ChildResult run = RunWithAllocations(drive, {{"CORVANE_ALLOC_FAIL", std::to_string(n)}});
    ASSERT_EQ(run.signal, 0) << run.err;
    ASSERT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.exit_code << ": " << run.err;
    if (run.exit_code == 1) ++ended_by_error;
    const std::string after = ReadFile(table);
    EXPECT_TRUE(after == original || WithoutDate(after) == reset) << "neither all-old nor all-new";
    std::vector<std::string> expected = {"Quor", "Quor/Data", kTablePath};
    if (Exists(drive.root() + "/KVTERROR.LOG")) expected.insert(expected.begin(), "KVTERROR.LOG");
    EXPECT_EQ(drive.Listing(), expected) << "nothing beside the table";

    const ChildResult next = RunWithFaults(drive.root(), {});
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_TRUE(WithoutDate(ReadFile(table)) == reset) << "the next run completes the job";
  }
  EXPECT_GT(ended_by_error, allocations / 2) << "most failed allocations must end the run";
}

}  // namespace
}  // namespace crash_test
