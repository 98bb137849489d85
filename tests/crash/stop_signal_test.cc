// The program stopped by a signal while it resets a table of several
// windows, without a terminal, as a `systemctl stop` or a shutdown stops a
// nightly job: the open table is rolled back (journal played back and
// removed, nothing committed), one line on standard error says so, and the
// process ends by the same signal. The fault library sends the signal just
// before or just after a chosen file call of the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

#include "case_name.h"
#include "faulty_run.h"
#include "file_contents.h"

namespace crash_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

constexpr uint32_t kRecords = 300;
constexpr char kWindowBytes[] = "5000";

std::string SignalName(int signal_number) {
  if (signal_number >= SIGRTMIN) return "SIGRTMIN+" + std::to_string(signal_number - SIGRTMIN);
  return std::string("SIG") + sigabbrev_np(signal_number);
}

std::string StopLine(int signal_number, bool committed = false) {
  return "aging-reset: stopped by " + SignalName(signal_number) + "; VIDF06.DBF " +
         (committed ? "was committed before the stop, its changes kept" : "was rolled back to its last commit") + "\n";
}

// The nth call named `call` on a path
// ending in `suffix`; an empty name or suffix matches any.
struct CallPoint {
  std::string call;
  std::string suffix;
  int nth;
};

long NumberOf(const std::vector<Call>& calls, const CallPoint& point) {
  std::vector<long> matching;
  for (const Call& call : calls) {
    if ((point.call.empty() || call.name == point.call) && call.path.ends_with(point.suffix)) {
      matching.push_back(call.number);
    }
  }
  return point.nth <= static_cast<int>(matching.size()) ? matching[static_cast<size_t>(point.nth - 1)] : 0;
}

std::string Plan(int signal_number, long call, const char* when) {
  return std::to_string(signal_number) + ":" + std::to_string(call) + ":" + when;
}

class StopSignal : public ::testing::Test {
 protected:
  void SetUp() override {
    ScratchDrive clean;
    clean.Put(kTablePath, original_);
    const ChildResult run = Run(clean, {{"CORVANE_FAULT_TRACE", clean.root() + "/trace"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    reset_ = ReadFile(clean.root() + "/" + kTablePath);
    calls_ = ReadTrace(clean.root() + "/trace");
  }

  ChildResult Run(const ScratchDrive& drive, std::map<std::string, std::string> faults) {
    faults["CORVANE_TABLE_WINDOW_BYTES"] = kWindowBytes;
    return RunWithFaults(drive.root(), faults);
  }

  const std::string original_ = SampleTable(kRecords);
  std::string reset_;  // the table after a run without a stop
  std::vector<Call> calls_;
  ScratchDrive drive_;
  const std::string table_ = drive_.Put(kTablePath, original_);
};

struct StopCase {
  const char* name;
  int signal_number;
  CallPoint point;
  const char* when;
  bool committed;  // the stop came inside the commit, which finishes first
};

class StopDuringTheRun : public StopSignal, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopDuringTheRun, TableIsRolledBackAndTheProcessEndsByTheSignal) {
  const StopCase& c = GetParam();
  const long at = NumberOf(calls_, c.point);
  ASSERT_GT(at, 0) << "no such call in the run";

  const ChildResult run = Run(drive_, {{"CORVANE_FAULT_SIGNAL", Plan(c.signal_number, at, c.when)}});
  EXPECT_EQ(run.signal, c.signal_number) << run.err;
  EXPECT_EQ(run.err, StopLine(c.signal_number, c.committed));
  if (c.committed) {
    EXPECT_TRUE(WithoutDate(ReadFile(table_)) == WithoutDate(reset_)) << "the reset is not whole";
  } else {
    EXPECT_TRUE(ReadFile(table_) == original_) << "not a byte of the reset may stay";
  }
  EXPECT_EQ(drive_.Listing(), (std::vector<std::string>{"Quor", "Quor/Data", kTablePath})) << "no journal, no log";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopDuringTheRun,
    ::testing::Values(
        StopCase{"TermBeforeTheFirstFileCall", SIGTERM, {"", "", 1}, "before", false},
        StopCase{"IntAfterTheFirstWindowReachedTheTable", SIGINT, {"pwrite", "VIDF06.DBF", 1}, "after", false},
        StopCase{"HupAfterFourWindowsReachedTheTable", SIGHUP, {"pwrite", "VIDF06.DBF", 4}, "after", false},
        StopCase{"TermDuringTheCommitLetsItFinish", SIGTERM, {"fdatasync", "VIDF06.DBF", 1}, "before", true},
        StopCase{"TermAfterTheCommitSaysSo", SIGTERM, {"unlink", "VIDF06.DBF-journal", 1}, "after", true}),
    CaseName());

// Every signal whose default would end the process without a core is a
// stop, as TERM is, wherever it comes; the real-time ones by their first,
// one between and their last.
class EverySignalThatEndsAProcess : public StopSignal, public ::testing::WithParamInterface<int> {};

TEST_P(EverySignalThatEndsAProcess, IsAStop) {
  const int signal_number = GetParam();
  const ChildResult run = Run(
      drive_, {{"CORVANE_FAULT_SIGNAL", Plan(signal_number, NumberOf(calls_, {"pwrite", "VIDF06.DBF", 4}), "after")}});
  EXPECT_EQ(run.signal, signal_number) << run.err;
  EXPECT_EQ(run.err, StopLine(signal_number));
  EXPECT_TRUE(ReadFile(table_) == original_) << "not a byte of the reset may stay";
  EXPECT_EQ(drive_.Listing(), (std::vector<std::string>{"Quor", "Quor/Data", kTablePath})) << "no journal, no log";
}

INSTANTIATE_TEST_SUITE_P(Signals, EverySignalThatEndsAProcess,
                         ::testing::Values(SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT,
                                           SIGRTMIN, SIGRTMIN + 5, SIGRTMAX),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           std::string name = SignalName(signal.param);
                           std::erase(name, '+');
                           return name;
                         });

TEST_F(StopSignal, SecondSignalDuringTheRollbackDoesNotCutItShort) {
  const long stop = NumberOf(calls_, {"pwrite", "VIDF06.DBF", 4});
  const std::string first = Plan(SIGTERM, stop, "after");
  ScratchDrive traced;
  traced.Put(kTablePath, original_);
  ASSERT_EQ(Run(traced, {{"CORVANE_FAULT_SIGNAL", first}, {"CORVANE_FAULT_TRACE", traced.root() + "/trace"}}).signal,
            SIGTERM);
  // The first write to the table after the stop puts its old pages back.
  std::vector<Call> after_stop;
  for (const Call& call : ReadTrace(traced.root() + "/trace")) {
    if (call.number > stop) after_stop.push_back(call);
  }
  const long playback = NumberOf(after_stop, {"pwrite", "VIDF06.DBF", 1});
  ASSERT_GT(playback, 0);

  const ChildResult run = Run(drive_, {{"CORVANE_FAULT_SIGNAL", first + "," + Plan(SIGINT, playback, "before")}});
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_EQ(run.err, StopLine(SIGTERM));
  EXPECT_TRUE(ReadFile(table_) == original_) << "not a byte of the reset may stay";
  EXPECT_FALSE(Exists(table_ + "-journal"));
}

// An error in the walk, its log written, and the stop during the exit
// procedure's commit of the records before it: the commit finishes, and the
// stop line follows the notice on a line of its own.
TEST_F(StopSignal, StopDuringTheCommitAfterAnErrorFinishesItAndSaysSoOnALineOfItsOwn) {
  const std::string bad = WithBadUnits(original_, kRecords / 2);
  ScratchDrive traced;
  const std::string traced_table = traced.Put(kTablePath, bad);
  const ChildResult failed = Run(traced, {{"CORVANE_FAULT_TRACE", traced.root() + "/trace"}});
  ASSERT_EQ(failed.exit_code, 1) << failed.err;
  const std::string partly_reset = WithoutDate(ReadFile(traced_table));
  long last_log_call = 0;
  for (const Call& call : ReadTrace(traced.root() + "/trace")) {
    if (call.path.ends_with("KVTERROR.LOG")) last_log_call = call.number;
  }
  ASSERT_GT(last_log_call, 0) << "no log in the run";
  std::vector<Call> after_log;
  for (const Call& call : ReadTrace(traced.root() + "/trace")) {
    if (call.number > last_log_call) after_log.push_back(call);
  }
  const long commit = NumberOf(after_log, {"fdatasync", "VIDF06.DBF", 1});
  ASSERT_GT(commit, 0) << "no commit after the log";

  drive_.Put(kTablePath, bad);
  const ChildResult run = Run(drive_, {{"CORVANE_FAULT_SIGNAL", Plan(SIGTERM, commit, "before")}});
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n" + StopLine(SIGTERM, true))) << run.err;
  EXPECT_TRUE(WithoutDate(ReadFile(table_)) == partly_reset) << "the commit under way finishes";
  EXPECT_FALSE(Exists(table_ + "-journal"));
}

TEST_F(StopSignal, QuitKeepsItsDefaultAndTheJournalRecoversAtTheNextRun) {
  const rlimit no_core{0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);  // the child inherits it
  const long at = NumberOf(calls_, {"pwrite", "VIDF06.DBF", 4});
  const ChildResult quit = Run(drive_, {{"CORVANE_FAULT_SIGNAL", Plan(SIGQUIT, at, "after")}});
  EXPECT_EQ(quit.signal, SIGQUIT) << quit.err;
  EXPECT_EQ(quit.err, "");
  EXPECT_TRUE(Exists(table_ + "-journal"));

  const ChildResult rerun = Run(drive_, {});
  ASSERT_EQ(rerun.exit_code, 0) << rerun.err;
  EXPECT_TRUE(WithoutDate(ReadFile(table_)) == WithoutDate(reset_)) << "the reset is not whole";
  EXPECT_FALSE(Exists(table_ + "-journal"));
}

TEST_F(StopSignal, HangupIgnoredAsUnderNohupLetsTheRunFinish) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);  // the child starts with it ignored
  const long at = NumberOf(calls_, {"pwrite", "VIDF06.DBF", 1});
  const ChildResult run = Run(drive_, {{"CORVANE_FAULT_SIGNAL", Plan(SIGHUP, at, "after")}});
  sigaction(SIGHUP, &before, nullptr);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(WithoutDate(ReadFile(table_)) == WithoutDate(reset_)) << "the reset is not whole";
}

}  // namespace
}  // namespace crash_test
