// Memory that runs out at each allocation of a run in turn: the allocation
// library (allocation_shim.cc) fails allocation n of the program, for every
// n of a whole run and a few past its end, one run each, on a small table,
// without a terminal and in one whose alert the test answers with "Exit
// with LOG file". Every run must end by itself (no abort, no core) with
// exit code 0 or 1, leave the table all-old or all-new with nothing beside
// it, and the next run must complete the job. The table is small, in small
// windows, so that the sweep stays quick and still spills windows before
// the commit; the allocations of a run hardly grow with its records
// (CORVANE_SWEEP_RECORDS sets them, as for the kill sweep).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "aging_reset_run.h"
#include "faulty_run.h"
#include "file_contents.h"
#include "scratch_dir.h"
#include "screen_text.h"
#include "shell_quoted.h"
#include "tmux_session.h"

namespace crash_test {
namespace {

using namespace test_support;

uint32_t Records() {
  const char* records = std::getenv("CORVANE_SWEEP_RECORDS");
  return records != nullptr ? static_cast<uint32_t>(std::atoi(records)) : 60;
}

// Small windows, so that the job spills several before its commit.
constexpr char kWindowBytes[] = "2000";

std::map<std::string, std::string> AllocationEnvironment(std::map<std::string, std::string> plan) {
  plan["CORVANE_TABLE_WINDOW_BYTES"] = kWindowBytes;
  std::map<std::string, std::string> environment = FaultEnvironment(std::move(plan));
  environment["LD_PRELOAD"] = ALLOCATION_SHIM;
  return environment;
}

class MemorySweep : public ::testing::Test {
 protected:
  // How a run with allocation n failed ends: its exit code, -1 for none.
  using Run = std::function<int(const ScratchDrive& drive, long n)>;

  void Sweep(const Run& run) {
    const std::string original = SampleTable(Records());
    ScratchDrive counted;
    counted.Put(kTablePath, original);
    const std::string count_file = counted.root() + "/allocations";
    ASSERT_EQ(run(counted, 0), 0) << "the run without a failure";
    const std::string reset = WithoutDate(ReadFile(counted.root() + "/" + kTablePath));
    long allocations = 0;
    std::ifstream(count_file) >> allocations;
    ASSERT_GT(allocations, 50) << "the library counted no allocations";

    int ended_by_error = 0;
    for (long n = 1; n <= allocations + 3; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations) + " failed");
      ScratchDrive drive;
      const std::string table = drive.Put(kTablePath, original);
      const int exit_code = run(drive, n);
      ASSERT_TRUE(exit_code == 0 || exit_code == 1) << exit_code;
      if (exit_code == 1) ++ended_by_error;
      const std::string after = ReadFile(table);
      EXPECT_TRUE(after == original || WithoutDate(after) == reset) << "neither all-old nor all-new";
      const std::vector<std::string> without_log = {"Quor", "Quor/Data", kTablePath};
      const std::vector<std::string> with_log = {"KVTERROR.LOG", "Quor", "Quor/Data", kTablePath};
      EXPECT_EQ(drive.Listing(), Exists(drive.root() + "/KVTERROR.LOG") ? with_log : without_log)
          << "nothing beside the table";

      const ChildResult next = RunWithFaults(drive.root(), {});
      EXPECT_EQ(next.exit_code, 0) << next.err;
      EXPECT_TRUE(WithoutDate(ReadFile(table)) == reset) << "the next run completes the job";
    }
    EXPECT_GT(ended_by_error, allocations / 2) << "most failed allocations must end the run";
  }

  // The plan for allocation n; 0 counts them instead.
  static std::map<std::string, std::string> Plan(const ScratchDrive& drive, long n) {
    if (n == 0) return {{"CORVANE_ALLOC_COUNT", drive.root() + "/allocations"}};
    return {{"CORVANE_ALLOC_FAIL", std::to_string(n)}};
  }
};

TEST_F(MemorySweep, WithoutATerminalEveryFailedAllocationEndsTheRunWithTheTableWhole) {
  Sweep([](const ScratchDrive& drive, long n) {
    const ChildResult run = program_test::RunAgingReset(drive.root(), AllocationEnvironment(Plan(drive, n)));
    EXPECT_EQ(run.signal, 0) << run.err;
    if (n == 0 && run.exit_code != 0) ADD_FAILURE() << run.err;
    return run.exit_code;
  });
}

// The error road itself out of memory: a run that stops at a bad UNITS,
// its exit procedure committing the records before it, with each
// allocation of its own failing in turn.
TEST_F(MemorySweep, AnErrorRunOutOfMemoryEndsByItselfAndItsLinesTellWhatItKept) {
  const std::string original = WithBadUnits(SampleTable(Records()), 6);
  ScratchDrive counted;
  const std::string counted_table = counted.Put(kTablePath, original);
  const ChildResult full = program_test::RunAgingReset(counted.root(), AllocationEnvironment(Plan(counted, 0)));
  ASSERT_EQ(full.exit_code, 1) << full.err;
  ASSERT_NE(full.err.find("records were changed and committed before the error"), std::string::npos) << full.err;
  const std::string partly_reset = WithoutDate(ReadFile(counted_table));
  long allocations = 0;
  std::ifstream(counted.root() + "/allocations") >> allocations;
  ASSERT_GT(allocations, 50) << "the library counted no allocations";

  for (long n = 1; n <= allocations + 3; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations) + " failed");
    ScratchDrive drive;
    const std::string table = drive.Put(kTablePath, original);
    const ChildResult run = program_test::RunAgingReset(drive.root(), AllocationEnvironment(Plan(drive, n)));
    ASSERT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exit_code, 1) << run.err;
    const std::string after = WithoutDate(ReadFile(table));
    EXPECT_TRUE(after == WithoutDate(original) || after == partly_reset) << "neither untouched nor partly reset";
    if (run.err.find("were changed and committed") != std::string::npos) {
      EXPECT_EQ(after, partly_reset);
    }
    if (run.err.find("VIDF06.DBF: unchanged") != std::string::npos) {
      EXPECT_EQ(after, WithoutDate(original));
    }
    EXPECT_EQ(run.err.find("VIDF06.DBF, VIDF06.DBF"), std::string::npos) << run.err;
    // The memory line begins a line of its own, after a notice too.
    const std::string memory_line = "aging-reset: not enough memory";
    for (size_t at = run.err.find(memory_line); at != std::string::npos; at = run.err.find(memory_line, at + 1)) {
      EXPECT_TRUE(at == 0 || run.err[at - 1] == '\n') << run.err;
    }
    EXPECT_FALSE(Exists(table + "-journal") || Exists(table + "-journal-new")) << "nothing beside the table";
  }
}

TEST_F(MemorySweep, AtTheAlertEveryFailedAllocationEndsTheRunWithTheTableWhole) {
  ScratchDir dir;
  TmuxSession tmux("tmux-256color", dir.path());
  ASSERT_TRUE(tmux.started()) << "tmux must be installed";
  tmux.Resize(250, 25);
  int answered = 0;
  Sweep([&](const ScratchDrive& drive, long n) {
    std::string environment;
    for (const auto& [name, value] : AllocationEnvironment(Plan(drive, n))) {
      environment += name + "=" + ShellQuoted(value) + " ";
    }
    tmux.Run("cd " + ShellQuoted(drive.root()) + "; CORVANE_CONSOLE= CORVANE_DRIVE_C=" + ShellQuoted(drive.root()) +
             " " + environment + ShellQuoted(AGING_RESET) + "; s=$?; echo; echo exit=$s; exec sleep 600");
    // Every alert is answered "Exit with LOG file", its second choice.
    for (int alerts = 0; alerts < 5; ++alerts) {
      std::string screen;
      EXPECT_TRUE(TmuxSession::WaitUntil([&] {
        screen = tmux.Screen();
        return Contains(screen, "exit=") || Contains(screen, "Exit with LOG file");
      })) << screen;
      if (!Contains(screen, "Exit with LOG file") || Contains(screen, "exit=")) break;
      tmux.SendKeys({"Right", "Enter"});
      ++answered;
      TmuxSession::WaitUntil([&] { return !Contains(tmux.Screen(), "Exit with LOG file"); });
    }
    const std::string status = tmux.ExitStatus();
    return status.empty() ? -1 : std::stoi(status);
  });
  EXPECT_GT(answered, 20) << "most failures after the console's set-up reach the alert";
}

}  // namespace
}  // namespace crash_test
