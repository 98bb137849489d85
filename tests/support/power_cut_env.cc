// The power-cut Env: the POSIX one, with a record of what is durable.
#include "power_cut_env.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <stdexcept>
#include <utility>

namespace test_support {
namespace {

using corvane::Env;
using corvane::File;
using corvane::FileStatus;
using Node = PowerCutEnv::Node;

constexpr uint64_t kPage = 4096;

// Either separator: Windows takes both.
std::string Parent(const std::string& path) { return path.substr(0, path.find_last_of("/\\")); }

// Marks the pages that the bytes from `from` up to, not including, `to` touch: 4000 to 4100 marks
// pages 0 and 1.
void MarkUnsynced(Node& node, uint64_t from, uint64_t to) {
  for (uint64_t page = from / kPage; page * kPage < to; ++page) node.unsynced_pages.insert(page);
}

// An open handle that sends each call to the real file and notes in the shared Node what became of
// it. Handles on one file share the Node, so a sync through one makes durable what another wrote.
// The Env is held by plain pointer and must outlive its files.
class PowerCutFile final : public File {
 public:
  PowerCutFile(PowerCutEnv* env, std::shared_ptr<Node> node, std::unique_ptr<File> file)
      : env_(env), node_(std::move(node)), file_(std::move(file)) {}

  int Stat(FileStatus* status) override { return file_->Stat(status); }
  int Lock(LockKind kind) override { return file_->Lock(kind); }
  int ReadAt(uint64_t offset, char* buffer, size_t size, size_t* done) override {
    return file_->ReadAt(offset, buffer, size, done);
  }
  int WriteAt(uint64_t offset, const char* bytes, size_t size, size_t* done) override {
    std::lock_guard lock(env_->mutex());
    // Asked before the real file is touched, so that a call refused by the cut changes neither the
    // disk nor the record.
    if (int err = env_->NextChange()) return err;
    if (int err = file_->WriteAt(offset, bytes, size, done)) return err;
    std::string& current = node_->current;
    // A write past the end leaves a gap of zeros: 10 bytes written at 100 into a file of 50 make
    // it 110 long, with 50 to 99 zero. The count is `*done`, not `size`, so a short write records
    // only what was written.
    if (current.size() < offset + *done) current.resize(offset + *done, '\0');
    std::copy_n(bytes, *done, current.begin() + static_cast<std::ptrdiff_t>(offset));
    MarkUnsynced(*node_, offset, offset + *done);
    return 0;
  }
  int SetSize(uint64_t size) override {
    std::lock_guard lock(env_->mutex());
    if (int err = env_->NextChange()) return err;
    if (int err = file_->SetSize(size)) return err;
    node_->current.resize(size, '\0');
    return 0;
  }
  int Sync() override {
    std::lock_guard lock(env_->mutex());
    if (int err = env_->NextChange()) return err;
    // The dropped sync has already been counted, so dropping one does not shift the numbers of the
    // calls after it.
    if (env_->Drops(node_->journal)) return 0;
    if (int err = file_->Sync()) return err;
    node_->durable = node_->current;
    node_->unsynced_pages.clear();
    return 0;
  }
  int ChangeOwner(int64_t uid, int64_t gid) override {
    // Owner and mode changes count towards the cut, but the Node does not record them and Apply()
    // does not undo them.
    std::lock_guard lock(env_->mutex());
    if (int err = env_->NextChange()) return err;
    return file_->ChangeOwner(uid, gid);
  }
  int ChangeMode(uint32_t mode) override {
    std::lock_guard lock(env_->mutex());
    if (int err = env_->NextChange()) return err;
    return file_->ChangeMode(mode);
  }
  int Duplicate(std::unique_ptr<File>* out) override {
    std::unique_ptr<File> file;
    if (int err = file_->Duplicate(&file)) return err;
    *out = std::make_unique<PowerCutFile>(env_, node_, std::move(file));
    return 0;
  }
  int Close() override { return file_->Close(); }

 private:
  PowerCutEnv* env_;
  std::shared_ptr<Node> node_;
  std::unique_ptr<File> file_;
};

// What the disk holds of `node` after the cut.
std::string AfterCut(const Node& node, PowerCutEnv::Loss loss, std::mt19937& random) {
  using Loss = PowerCutEnv::Loss;
  const auto draw = [&](uint32_t choices) { return static_cast<uint32_t>(random() % choices); };
  size_t size = node.current.size();
  // A seeded loss takes the last synced size half the time, which may be larger than the present
  // one if the file was cut short since.
  if (loss == Loss::kSeeded && draw(2) == 0) size = node.durable.size();
  std::string bytes = node.durable;
  bytes.resize(size, '\0');
  // The space a file grew by may come back as garbage; its old bytes stay.
  for (size_t i = node.durable.size(); i < size; ++i) {
    // Only a seeded loss calls draw() here; the draws come in a fixed order, so the same plan and
    // history give the same bytes.
    if (loss == Loss::kGarbleAll || (loss == Loss::kSeeded && draw(2) == 0)) bytes[i] = static_cast<char>(random());
  }
  for (const uint64_t page : node.unsynced_pages) {
    const size_t begin = page * kPage;
    // The set is in ascending order, so once one page starts past the end the rest do too.
    if (begin >= size) break;
    const size_t end = std::min<size_t>(begin + kPage, size);
    // 0 leaves what is already in `bytes`, 1 takes the new bytes, 2 writes garbage. With garbage
    // the whole page goes, even if the write touched one byte of it.
    const uint32_t choice = loss == Loss::kGarbleAll ? 2 : loss == Loss::kKeepAll ? 1 : draw(3);
    for (size_t i = begin; i < end; ++i) {
      if (choice == 1) bytes[i] = i < node.current.size() ? node.current[i] : '\0';
      if (choice == 2) bytes[i] = static_cast<char>(random());
    }
  }
  return bytes;
}

void PutOnDisk(const std::string& path, const std::string& bytes) {
  Env* disk = Env::Default();
  std::unique_ptr<File> file;
  int err = disk->Open(path, Env::OpenMode::kReadWrite, &file);  // in place: the table keeps its inode
  if (err == ENOENT) err = disk->Open(path, Env::OpenMode::kCreateNew, &file);
  size_t done = 0;
  // Emptied first, so that no tail of a longer file stays behind the restored bytes.
  if (err == 0) err = file->SetSize(0);
  for (size_t at = 0; err == 0 && at < bytes.size(); at += done) {
    err = file->WriteAt(at, bytes.data() + at, bytes.size() - at, &done);
  }
  if (err == 0) err = file->Close();
  if (err != 0) throw std::runtime_error("cannot put back " + path + " after the power cut");
}

}  // namespace

int PowerCutEnv::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

bool PowerCutEnv::cut() const {
  std::lock_guard lock(mutex_);
  return plan_.cut_at != 0 && calls_ >= plan_.cut_at;
}

// REQUIRES: mutex() held; it is not recursive, so this cannot take it itself. With `cut_at` 3,
// calls 1 and 2 pass, the third raises the count to 3 and fails, and later ones fail without being
// counted. With 0 the count, at least 1 after the increment, never matches.
int PowerCutEnv::NextChange() {
  if (plan_.cut_at != 0 && calls_ >= plan_.cut_at) return EIO;
  return ++calls_ == plan_.cut_at ? EIO : 0;
}

bool PowerCutEnv::Drops(bool journal) const {
  return plan_.dropped == (journal ? DroppedSync::kJournal : DroppedSync::kTable);
}

// Names are compared as spelled, so a test must write a path the same way each time. Null if the
// file cannot be opened, with nothing recorded.
std::shared_ptr<Node> PowerCutEnv::Known(const std::string& path) {
  if (auto found = names_.find(path); found != names_.end()) return found->second;
  auto node = std::make_shared<Node>();
  node->journal = path.find("-journal") != std::string::npos;
  std::unique_ptr<File> file;
  if (Env::Default()->Open(path, OpenMode::kReadOnly, &file) != 0) return nullptr;
  char buffer[65536];
  size_t done = 0;
  while (file->ReadAt(node->current.size(), buffer, sizeof buffer, &done) == 0 && done > 0) {
    node->current.append(buffer, done);
  }
  // What was on disk before the Env first saw the file counts as durable, its name included.
  node->durable = node->current;
  names_[path] = durable_names_[path] = node;
  return node;
}

// The name goes into names_ alone: until its directory is synced, a cut may take the file away,
// even if its bytes were synced.
std::shared_ptr<Node> PowerCutEnv::Create(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->journal = path.find("-journal") != std::string::npos;
  names_[path] = node;
  unsynced_changes_.push_back({.from = {}, .to = path, .node = node});
  return node;
}

int PowerCutEnv::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) {
  std::lock_guard lock(mutex_);
  if (mode == OpenMode::kCreateNew) {
    if (int err = NextChange()) return err;
  }
  // What the file holds is read before the open: on Windows no second
  // open reads a file that is open for exclusive use.
  std::shared_ptr<Node> node = mode == OpenMode::kCreateNew ? nullptr : Known(path);
  std::unique_ptr<File> file;
  if (int err = Env::Default()->Open(path, mode, &file)) return err;
  if (mode == OpenMode::kCreateNew) node = Create(path);
  *out = std::make_unique<PowerCutFile>(this, std::move(node), std::move(file));
  return 0;
}

int PowerCutEnv::OpenOutput(const std::string& path, uint32_t create_mode, std::unique_ptr<File>* out) {
  std::lock_guard lock(mutex_);
  if (int err = NextChange()) return err;
  std::shared_ptr<Node> node = Known(path);
  std::unique_ptr<File> file;
  if (int err = Env::Default()->OpenOutput(path, create_mode, &file)) return err;
  if (node == nullptr) node = Create(path);
  *out = std::make_unique<PowerCutFile>(this, std::move(node), std::move(file));
  return 0;
}

int PowerCutEnv::StatName(const std::string& path, FileStatus* status) {
  return Env::Default()->StatName(path, status);
}

int PowerCutEnv::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (int err = NextChange()) return err;
  // Read in before the file goes, since Apply() needs its bytes if the removal is undone.
  std::shared_ptr<Node> node = Known(path);
  if (int err = Env::Default()->Remove(path)) return err;
  names_.erase(path);
  unsynced_changes_.push_back({.from = path, .to = {}, .node = node});
  return 0;
}

int PowerCutEnv::RenameNew(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  if (int err = NextChange()) return err;
  std::shared_ptr<Node> node = Known(from);
  if (int err = Env::Default()->RenameNew(from, to)) return err;
  names_.erase(from);
  // The same Node moves to the new name, so its unsynced pages, and handles still open on it, stay
  // with the file.
  names_[to] = node;
  unsynced_changes_.push_back({.from = from, .to = to, .node = node});
  return 0;
}

int PowerCutEnv::RealPath(const std::string& path, std::string* out) { return Env::Default()->RealPath(path, out); }

uint32_t PowerCutEnv::UserId() { return Env::Default()->UserId(); }

int PowerCutEnv::SyncDir(const std::string& dir) {
  std::lock_guard lock(mutex_);
  if (int err = NextChange()) return err;
  if (plan_.dropped == DroppedSync::kDirectory) return 0;
  if (int err = Env::Default()->SyncDir(dir)) return err;
  std::erase_if(unsynced_changes_, [&](const NameChange& change) {
    // `dir` must be spelled as the path before the last separator, with none at its end: "/d" for
    // "/d/a". A rename is settled by the sync of the directory it left.
    if (Parent(change.from.empty() ? change.to : change.from) != dir) return false;
    if (!change.from.empty()) durable_names_.erase(change.from);
    if (!change.to.empty()) durable_names_[change.to] = change.node;
    return true;
  });
  return 0;
}

void PowerCutEnv::Apply() {
  std::lock_guard lock(mutex_);
  // Mixing in `cut_at` gives each cut point of a sweep its own draws for one seed, and the same
  // plan repeats them.
  std::mt19937 random(plan_.seed * 7919u + static_cast<uint32_t>(plan_.cut_at));
  size_t kept = 0;
  if (plan_.loss == Loss::kKeepAll) kept = unsynced_changes_.size();
  // The added 1 lets all changes survive: of three, 0 to 3 are kept.
  if (plan_.loss == Loss::kSeeded) kept = random() % (unsynced_changes_.size() + 1);
  std::map<std::string, std::shared_ptr<Node>> after = durable_names_;
  for (size_t i = 0; i < kept; ++i) {
    const NameChange& change = unsynced_changes_[i];
    if (!change.from.empty()) after.erase(change.from);
    if (!change.to.empty()) after[change.to] = change.node;
  }
  // Files whose creation or rename is undone go first. This calls the real Env, because after the
  // cut this one refuses changes, and its methods would wait for the mutex held here.
  for (const auto& [path, node] : names_) {
    if (!after.contains(path)) Env::Default()->Remove(path);
  }
  for (const auto& [path, node] : after) PutOnDisk(path, AfterCut(*node, plan_.loss, random));
}

}  // namespace test_support
