// The power cut at every call of the job that changes a file, over a table
// of several pages and windows, from a clean start and from the files of a
// killed run (whose recovery then runs into the cut): after each cut the
// disk keeps, loses or garbles what was not synced, recovery makes the table
// all old or all new byte for byte, and the next run finishes the job. With
// one kind of sync dropped the same sweep must find a table it cannot
// recover, or it could not see that sync go missing.
//
// Three seeded mixes are tried by default; CORVANE_POWER_CUT_SEEDS=n tries n.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clean_table.h"
#include "dbf/table.h"
#include "fault_env.h"
#include "file_contents.h"
#include "power_cut_env.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using Loss = PowerCutEnv::Loss;
using DroppedSync = PowerCutEnv::DroppedSync;

constexpr uint32_t kRecords = 300;     // three pages
constexpr size_t kWindowBytes = 2000;  // five windows
constexpr uint32_t kDefaultSeeds = 3;
constexpr int kKilledAt = 12;  // of 31 calls: past the first window's spill, before the commit

struct Variant {
  Loss loss;
  uint32_t seed;
};

std::vector<Variant> Variants() {
  std::vector<Variant> variants = {{Loss::kGarbleAll, 0}, {Loss::kKeepAll, 0}};
  const char* asked = std::getenv("CORVANE_POWER_CUT_SEEDS");
  const uint32_t seeds =
      asked != nullptr && std::atoi(asked) > 0 ? static_cast<uint32_t>(std::atoi(asked)) : kDefaultSeeds;
  for (uint32_t seed = 1; seed <= seeds; ++seed) variants.push_back({Loss::kSeeded, seed});
  return variants;
}

std::string Describe(const Variant& variant) {
  switch (variant.loss) {
    case Loss::kGarbleAll:
      return "everything unsynced garbled";
    case Loss::kKeepAll:
      return "everything unsynced kept";
    case Loss::kSeeded:
      return "seed " + std::to_string(variant.seed);
  }
  return {};
}

using Files = std::map<std::string, std::string>;  // name in the directory -> bytes

class PowerCutSweep {
 public:
  PowerCutSweep() {
    old_table_ = testing::CleanTableWith(kRecords);
    start_ = {{"VIDF06.DBF", old_table_}};
    Put(start_);
    PowerCutEnv clean({});
    if (!RunJob(&clean).ok()) throw std::runtime_error("the job fails without a power cut");
    new_table_ = ReadFile(path_);
  }

  // Starts from the files a run killed at its call `at` left: a hot journal
  // and a table partly written.
  void StartFromKilledRun(int at) {
    Put(start_);
    FaultEnv killed({.fail_at = at, .persistent = true});
    RunJob(&killed);
    start_ = Snapshot();
  }
  const Files& start() const { return start_; }

  // The faults the power cut finds, one line each, cutting at every call.
  std::vector<std::string> Sweep(DroppedSync dropped) {
    std::vector<std::string> faults;
    for (const Variant& variant : Variants()) {
      Put(start_);
      PowerCutEnv uncut({.dropped = dropped});
      RunJob(&uncut);
      for (int at = 1; at <= uncut.calls() + 1; ++at) {
        const std::string fault = CutAndRecover(variant, at, dropped);
        if (!fault.empty())
          faults.push_back("cut at call " + std::to_string(at) + ", " + Describe(variant) + ": " + fault);
      }
    }
    return faults;
  }

 private:
  Status RunJob(Env* env) {
    Table::Options options;
    options.env = env;
    options.window_bytes = kWindowBytes;
    std::unique_ptr<Table> table;
    Status status = Table::Open(path_, Table::Access::kExclusive, options, &table);
    return status.ok() ? testing::RunAgingJob(*table) : status;
  }

  std::string CutAndRecover(const Variant& variant, int at, DroppedSync dropped) {
    Put(start_);
    PowerCutEnv env({.cut_at = at, .loss = variant.loss, .seed = variant.seed, .dropped = dropped});
    RunJob(&env);
    env.Apply();

    std::unique_ptr<Table> recovered;
    Status status = Table::Open(path_, Table::Access::kExclusive, &recovered);
    if (!status.ok()) return "recovery refused: " + status.message;
    recovered.reset();
    const std::string table = ReadFile(path_);
    if (table != old_table_ && table != new_table_) return "a table neither old nor new";
    status = RunJob(Env::Default());
    if (!status.ok()) return "the next run failed: " + status.message;
    if (ReadFile(path_) != new_table_) return "the next run left another table";
    if (Snapshot().size() != 1) return "the next run left a file beside the table";
    return {};
  }

  Files Snapshot() const {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      files[entry.path().filename().string()] = ReadFile(entry.path().string());
    }
    return files;
  }

  // The directory as `files` says; the table is written in place, so that
  // it stays the file a journal names.
  void Put(const Files& files) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (!files.contains(entry.path().filename().string())) std::filesystem::remove(entry.path());
    }
    for (const auto& [name, bytes] : files) WriteFile(dir_.File(name), bytes);
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
  std::string old_table_;
  std::string new_table_;
  Files start_;
};

std::string Listed(const std::vector<std::string>& faults) {
  std::string text;
  for (size_t i = 0; i < faults.size() && i < 10; ++i) text += faults[i] + "\n";
  return text;
}

TEST(PowerCutTest, AtEveryCallOfTheJobTheTableIsRecoveredOldOrNewAndTheNextRunCompletes) {
  PowerCutSweep sweep;
  const std::vector<std::string> faults = sweep.Sweep(DroppedSync::kNone);
  EXPECT_TRUE(faults.empty()) << faults.size() << " cuts left a fault, among them:\n" << Listed(faults);
}

TEST(PowerCutTest, AtEveryCallOfTheRecoveryOfAKilledRunTheTableIsRecoveredOldOrNew) {
  PowerCutSweep sweep;
  sweep.StartFromKilledRun(kKilledAt);
  ASSERT_TRUE(sweep.start().contains("VIDF06.DBF-journal")) << "the killed run left no journal to recover";
  ASSERT_NE(sweep.start().at("VIDF06.DBF"), testing::CleanTableWith(kRecords)) << "nor a table written";
  const std::vector<std::string> faults = sweep.Sweep(DroppedSync::kNone);
  EXPECT_TRUE(faults.empty()) << faults.size() << " cuts left a fault, among them:\n" << Listed(faults);
}

class DroppedSyncTest : public ::testing::TestWithParam<DroppedSync> {};

TEST_P(DroppedSyncTest, TheSweepSeesTheSyncMissing) {
  PowerCutSweep fresh;
  EXPECT_FALSE(fresh.Sweep(GetParam()).empty()) << "a job without that sync passed every power cut";
  PowerCutSweep recovering;
  recovering.StartFromKilledRun(kKilledAt);
  EXPECT_FALSE(recovering.Sweep(GetParam()).empty()) << "a recovery and job without that sync passed every power cut";
}

std::string SyncName(const ::testing::TestParamInfo<DroppedSync>& info) {
  switch (info.param) {
    case DroppedSync::kJournal:
      return "Journal";
    case DroppedSync::kTable:
      return "Table";
    case DroppedSync::kDirectory:
      return "Directory";
    case DroppedSync::kNone:
      break;
  }
  return "None";
}

INSTANTIATE_TEST_SUITE_P(Syncs, DroppedSyncTest,
                         ::testing::Values(DroppedSync::kJournal, DroppedSync::kTable, DroppedSync::kDirectory),
                         SyncName);

}  // namespace
}  // namespace corvane::dbf
