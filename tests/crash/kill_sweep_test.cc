// The program killed at every mutating file call of its run over a table of
// several windows, and, at every write, killed while that write was torn at
// a page boundary, with or without garbage in the page after the cut (also
// where the file had no bytes yet), or once the size it gave the file
// reached the disk without its bytes; and right after a write or sync of
// the table's writer thread failed, before the failure reached the job.
// After each crash the table is all old or all new once recovered, and a
// normal run makes it byte for byte what a run without a crash made. And
// with the journal's first sector damaged after the crash (a bit flipped,
// or zeroed): a journal that holds a batch is refused and kept, both files
// as they were, and played back once its header is mended; one that holds
// none is a torn creation, removed, the table untouched.
//
// CORVANE_SWEEP_RECORDS and CORVANE_SWEEP_WINDOW_BYTES make the sweep larger
// (doc/crash_testing.md): by default 300 records in windows of 5,000 bytes.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "dbf/table.h"
#include "faulty_run.h"
#include "file_contents.h"

namespace crash_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

uint32_t Knob(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atol(value) > 0 ? static_cast<uint32_t>(std::atol(value)) : fallback;
}

bool IsWrite(const Call& call) { return call.name == "pwrite" || call.name == "write"; }

bool CrossesAPage(const Call& call) {
  return IsWrite(call) && call.offset / 4096 != (call.offset + call.size - 1) / 4096;
}

// The calls a kind of crash is tried at.
enum class Points { kEveryCall, kEveryWrite, kWritesAcrossPages };

// What happens to the journal's first sector after the crash.
enum class Damage { kNone, kFlippedBit, kZeroedSector };

struct Crash {
  const char* name;
  std::map<std::string, std::string> faults;  // beside the kill point
  Points points;
  Damage damage = Damage::kNone;
};

// What became of a journal damaged after the crash.
enum class Outcome { kNoJournal, kRefused, kRemoved };

// Whether a page boundary after the first page of `journal` starts a batch.
bool MarksABatch(const std::string& journal) {
  for (size_t at = 4096; at + 4 <= journal.size(); at += 4096) {
    if (journal.compare(at, 4, "BTCH") == 0) return true;
  }
  return false;
}

std::string Damaged(std::string journal, Damage damage) {
  if (damage == Damage::kFlippedBit && journal.size() > 100) journal[100] = static_cast<char>(journal[100] ^ 0x04);
  if (damage == Damage::kZeroedSector)
    journal.replace(0, std::min<size_t>(512, journal.size()), std::string(std::min<size_t>(512, journal.size()), '\0'));
  return journal;
}

// A clean run's counted calls, to crash at.
class SweptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::to_string(Knob("CORVANE_SWEEP_WINDOW_BYTES", 5000));
    original_ = SampleTable(Knob("CORVANE_SWEEP_RECORDS", 300));
    ScratchDrive clean;
    clean.Put(kTablePath, original_);
    const ChildResult run = RunWithFaults(
        clean.root(), {{"CORVANE_TABLE_WINDOW_BYTES", window_}, {"CORVANE_FAULT_TRACE", clean.root() + "/trace"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    expected_ = ReadFile(clean.root() + "/" + kTablePath);
    calls_ = ReadTrace(clean.root() + "/trace");
  }

  // Runs the program with `faults`, expecting it killed; then checks that
  // recovery alone leaves the table all old or all new and that a normal
  // run finishes the job.
  // With `damage`, *outcome (when given) tells what became of the damaged
  // journal.
  void CrashAndRecover(std::map<std::string, std::string> faults, Damage damage = Damage::kNone,
                       Outcome* outcome = nullptr) {
    ScratchDrive drive;
    const std::string table = drive.Put(kTablePath, original_);
    faults["CORVANE_TABLE_WINDOW_BYTES"] = window_;
    const ChildResult killed = RunWithFaults(drive.root(), faults);
    ASSERT_EQ(killed.signal, SIGKILL) << killed.err;

    // Recovery alone: the transaction is undone or was complete. It runs on
    // the same file, since a journal belongs to one; then the crash's files
    // are put back for the next run.
    std::map<std::string, std::string> crashed;
    for (const std::string& file : {table, table + "-journal", table + "-journal-new"}) {
      if (Exists(file)) crashed[file] = ReadFile(file);
    }
    if (damage != Damage::kNone && crashed.count(table + "-journal") != 0) {
      const std::string& journal = crashed[table + "-journal"];
      const std::string damaged = Damaged(journal, damage);
      WriteFile(table + "-journal", damaged);
      std::unique_ptr<corvane::dbf::Table> opened;
      const corvane::dbf::Status status =
          corvane::dbf::Table::Open(table, corvane::dbf::Table::Access::kExclusive, &opened);
      if (outcome != nullptr) *outcome = MarksABatch(journal) ? Outcome::kRefused : Outcome::kRemoved;
      if (MarksABatch(journal)) {
        EXPECT_EQ(status.code, corvane::dbf::Status::Code::kJournalRefused) << status.message;
        EXPECT_EQ(ReadFile(table), crashed[table]);
        EXPECT_EQ(ReadFile(table + "-journal"), damaged);
        WriteFile(table + "-journal", journal);  // mended: played back below
      } else {
        ASSERT_TRUE(status.ok()) << status.message;
        EXPECT_EQ(ReadFile(table), original_) << "nothing is written before a batch is";
        EXPECT_FALSE(Exists(table + "-journal"));
      }
    }
    {
      std::unique_ptr<corvane::dbf::Table> opened;
      const corvane::dbf::Status status =
          corvane::dbf::Table::Open(table, corvane::dbf::Table::Access::kExclusive, &opened);
      ASSERT_TRUE(status.ok()) << status.message;
    }
    const std::string after = ReadFile(table);
    EXPECT_TRUE(after == original_ || WithoutDate(after) == WithoutDate(expected_)) << "a mix of old and new bytes";
    for (const auto& [file, bytes] : crashed) WriteFile(file, bytes);

    const ChildResult rerun = RunWithFaults(drive.root(), {{"CORVANE_TABLE_WINDOW_BYTES", window_}});
    ASSERT_EQ(rerun.exit_code, 0) << rerun.err;
    EXPECT_EQ(WithoutDate(ReadFile(table)), WithoutDate(expected_));
    EXPECT_FALSE(Exists(table + "-journal"));
    EXPECT_FALSE(Exists(table + "-journal-new"));
  }

  std::string window_;
  std::string original_;
  std::string expected_;
  std::vector<Call> calls_;
};

class KillSweep : public SweptRun, public ::testing::WithParamInterface<Crash> {};

TEST_P(KillSweep, EveryCrashIsRecoveredToOldOrNewAndTheNextRunFinishesTheJob) {
  size_t journal_writes = 0;
  size_t table_writes = 0;
  for (const Call& call : calls_) {
    if (CrossesAPage(call)) ++(call.path.find("-journal") != std::string::npos ? journal_writes : table_writes);
  }
  ASSERT_GT(table_writes, 3u) << "the table must be written in several windows, across pages";
  ASSERT_GT(journal_writes, 3u);

  // The journal's batches and the table's writes go on the writer thread
  // while the job works on the next window: crashes land there too.
  size_t on_the_writer = 0;
  for (const Call& call : calls_) on_the_writer += call.on_main_thread ? 0 : 1;
  ASSERT_GT(on_the_writer, 3u);

  int crashes = 0;
  std::map<Outcome, int> outcomes;
  for (const Call& call : calls_) {
    if (GetParam().points == Points::kEveryWrite && !IsWrite(call)) continue;
    if (GetParam().points == Points::kWritesAcrossPages && !CrossesAPage(call)) continue;
    SCOPED_TRACE(std::to_string(call.number) + " " + call.name + " " + call.path + " " + std::to_string(call.offset) +
                 "+" + std::to_string(call.size));
    std::map<std::string, std::string> faults = GetParam().faults;
    faults["CORVANE_FAULT_KILL_AT"] = std::to_string(call.number);
    Outcome outcome = Outcome::kNoJournal;
    CrashAndRecover(faults, GetParam().damage, &outcome);
    ++crashes;
    ++outcomes[outcome];
  }
  EXPECT_GT(crashes, 0);
  if (GetParam().damage != Damage::kNone) {
    EXPECT_GT(outcomes[Outcome::kRefused], 0) << "no crash left a journal holding a batch to damage";
    EXPECT_GT(outcomes[Outcome::kRemoved], 0) << "no crash left a journal holding none";
  }
  std::printf("[ sweep    ] %d crashes among %zu mutating calls over %zu bytes\n", crashes, calls_.size(),
              original_.size());
}

// A write or sync of the writer thread fails, and the process is killed
// just after: the failure is pending, not yet seen by the job that will
// report it at its next step.
TEST_F(SweptRun, AKillWhileAWriterFailureIsPendingIsRecoveredToOldOrNew) {
  int crashes = 0;
  std::map<std::string, int> seen;  // calls so far by name and file
  for (const Call& call : calls_) {
    const std::string file = call.path.substr(call.path.find_last_of('/') + 1);
    const int nth = ++seen[call.name + " " + file];
    if (call.on_main_thread) continue;
    SCOPED_TRACE(std::to_string(call.number) + " " + call.name + " " + call.path);
    CrashAndRecover({{"CORVANE_FAULT_FAIL", call.name + ":" + file + ":" + std::to_string(nth) + ":5"},
                     {"CORVANE_FAULT_SIGNAL", "9:" + std::to_string(call.number) + ":after"}});
    ++crashes;
  }
  EXPECT_GT(crashes, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, KillSweep,
    ::testing::Values(Crash{"BeforeTheCall", {}, Points::kEveryCall},
                      Crash{"TornAtTheFirstPage", {{"CORVANE_FAULT_TEAR", "first"}}, Points::kWritesAcrossPages},
                      Crash{"TornAtTheLastPage", {{"CORVANE_FAULT_TEAR", "last"}}, Points::kWritesAcrossPages},
                      Crash{"GarbageAfterTheFirstCut",
                            {{"CORVANE_FAULT_TEAR", "first"}, {"CORVANE_FAULT_GARBAGE", "1"}},
                            Points::kEveryWrite},
                      Crash{"GarbageAfterTheLastCut",
                            {{"CORVANE_FAULT_TEAR", "last"}, {"CORVANE_FAULT_GARBAGE", "1"}},
                            Points::kWritesAcrossPages},
                      Crash{"GarbageInAPageTheFileDidNotHave",
                            {{"CORVANE_FAULT_TEAR", "first"}, {"CORVANE_FAULT_GARBAGE", "beyond"}},
                            Points::kEveryWrite},
                      Crash{"ASizeWithoutItsBytes", {{"CORVANE_FAULT_TEAR", "size"}}, Points::kEveryWrite},
                      Crash{"ThenABitFlippedInTheJournalsHeader", {}, Points::kEveryCall, Damage::kFlippedBit},
                      Crash{"ThenTheJournalsFirstSectorZeroed", {}, Points::kEveryCall, Damage::kZeroedSector}),
    CaseName());

}  // namespace
}  // namespace crash_test
