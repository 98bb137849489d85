// An Env whose files live in memory, for the fuzz targets.
//
// Files are byte strings by path, each with an inode number of its own;
// every open file shares its path's bytes. Locks always succeed, syncs do
// nothing. A file can be pinned to its size:
// a write past its end or a resize of it then aborts the process, which
// the fuzzer reports, since the engine must never change a table's size.
#ifndef CORVANE_FUZZ_MEMORY_ENV_H_
#define CORVANE_FUZZ_MEMORY_ENV_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbf/file.h"

namespace corvane::fuzz {

struct MemoryNode {
  std::string bytes;
  uint64_t inode = 0;
};

class MemoryEnv final : public dbf::Env {
 public:
  void Put(const std::string& path, std::string bytes);
  void PinSize(const std::string& path) { pinned_.insert(path); }
  bool Has(const std::string& path) const { return files_.count(path) != 0; }
  const std::string& Get(const std::string& path) const { return files_.at(path)->bytes; }
  // Stops every mutating call from the n-th on (1-based), as a killed process would.
  void DieAt(int n) { die_at_ = n; }
  int mutations() const { return mutations_; }

  int Open(const std::string& path, OpenMode mode, std::unique_ptr<dbf::File>* out) override;
  int OpenOutput(const std::string& path, uint32_t create_mode, std::unique_ptr<dbf::File>* out) override;
  int StatName(const std::string& path, dbf::FileStatus* status) override;
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override;
  int Remove(const std::string& path) override;
  int RenameNew(const std::string& from, const std::string& to) override;
  int RealPath(const std::string& path, std::string* out) override;
  uint32_t UserId() override { return kUser; }
  int SyncDir(const std::string& dir) override;

  static constexpr uint32_t kUser = 1000;  // owns every file

  // 0 to let a mutating call through, EIO once the process is "dead".
  int Mutate();
  bool Pinned(const std::string& path) const { return pinned_.count(path) != 0; }

 private:
  std::map<std::string, std::shared_ptr<MemoryNode>> files_;
  uint64_t last_inode_ = 0;
  std::set<std::string> pinned_;
  int die_at_ = 0;
  int mutations_ = 0;
};

}  // namespace corvane::fuzz

#endif  // CORVANE_FUZZ_MEMORY_ENV_H_
