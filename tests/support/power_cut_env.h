// An Env for tests that knows what a power cut would leave of its files.
//
// Every call goes on to the real files; beside them the Env keeps, per
// file, the bytes its last sync made durable and the 4 KiB pages written
// since, and per directory the names its last sync made durable and the
// creations, renames and removals since. Calls that change a file or a
// directory are counted from 1, as FaultEnv counts them; at call `cut_at`
// the power goes: that call and every later one fails with EIO and reaches
// nothing. Apply() then puts on disk what the machine finds when it comes
// back: of each page written since its file's last sync the durable bytes,
// the new ones or garbage, unchanged bytes and all (a torn write); its size
// as synced or as now, the space it grew by zeros or garbage; and of the
// unsynced directory changes a first part, the rest undone. `loss` says
// which (`kSeeded` draws every choice from `seed`).
//
// `dropped` makes one kind of sync answer 0 and make nothing durable: the
// fault a power-cut sweep must be able to see.
#ifndef CORVANE_TESTS_SUPPORT_POWER_CUT_ENV_H_
#define CORVANE_TESTS_SUPPORT_POWER_CUT_ENV_H_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "corvane/env.h"

namespace test_support {

class PowerCutEnv final : public corvane::Env {
 public:
  enum class Loss {
    kGarbleAll,  // every unsynced page garbage, every unsynced directory change undone
    kKeepAll,    // everything written reached the disk, as when only the process dies
    kSeeded,     // each page lost, kept or garbage; a seeded first part of the directory changes kept
  };
  enum class DroppedSync { kNone, kJournal, kTable, kDirectory };
  struct Plan {
    int cut_at = 0;  // 0: never
    Loss loss = Loss::kGarbleAll;
    uint32_t seed = 0;
    DroppedSync dropped = DroppedSync::kNone;
  };

  // One file as the machine holds it.
  struct Node {
    std::string current;
    std::string durable;
    std::set<uint64_t> unsynced_pages;  // written since the last sync
    bool journal = false;               // a "-journal" file, not the table
  };

  explicit PowerCutEnv(Plan plan) : plan_(plan) {}

  int calls() const;
  bool cut() const;
  // Puts on disk what the power cut leaves. REQUIRES: every file opened
  // through this Env is closed.
  void Apply();

  // 0 to let the next changing call through, EIO from the cut on.
  int NextChange();
  bool Drops(bool journal) const;
  std::mutex& mutex() { return mutex_; }

  int Open(const std::string& path, OpenMode mode, std::unique_ptr<corvane::File>* out) override;
  int OpenOutput(const std::string& path, uint32_t create_mode, std::unique_ptr<corvane::File>* out) override;
  int StatName(const std::string& path, corvane::FileStatus* status) override;
  int Remove(const std::string& path) override;
  int RenameNew(const std::string& from, const std::string& to) override;
  int RealPath(const std::string& path, std::string* out) override;
  uint32_t UserId() override;
  int SyncDir(const std::string& dir) override;

 private:
  // A name given, taken away (`to` empty) or moved, not yet synced.
  struct NameChange {
    std::string from;  // empty: a creation
    std::string to;    // empty: a removal
    std::shared_ptr<Node> node;
  };

  // The file now at `path`, read in from the disk if the Env never saw it.
  // REQUIRES: mutex_ held.
  std::shared_ptr<Node> Known(const std::string& path);
  std::shared_ptr<Node> Create(const std::string& path);

  const Plan plan_;
  mutable std::mutex mutex_;
  int calls_ = 0;
  std::map<std::string, std::shared_ptr<Node>> names_;
  std::map<std::string, std::shared_ptr<Node>> durable_names_;
  std::vector<NameChange> unsynced_changes_;  // in the order made
};

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_POWER_CUT_ENV_H_
