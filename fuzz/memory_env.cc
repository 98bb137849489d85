// The in-memory files of the fuzz targets.
#include "memory_env.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace corvane::fuzz {
namespace {

// Serves the engine's file calls from a map of paths to shared nodes. Opening a path hands out a
// MemoryFile that holds the node itself, so an open file keeps its bytes after its name is removed
// or renamed. The engine's changing calls ask Mutate before they alter anything, and its count
// makes them fail from a chosen call on. Open files point back to the env, which must outlive
// them.
void Describe(const MemoryNode& node, dbf::FileStatus* status) {
  status->size = node.bytes.size();
  status->regular = true;
  status->mode = 0644;
  status->uid = MemoryEnv::kUser;
  status->gid = MemoryEnv::kUser;
  status->links = 1;
  status->inode = node.inode;
}

class MemoryFile final : public dbf::File {
 public:
  MemoryFile(MemoryEnv* env, std::string path, std::shared_ptr<MemoryNode> node, bool writable)
      : env_(env), path_(std::move(path)), node_(std::move(node)), bytes_(&node_->bytes), writable_(writable) {}

  int Stat(dbf::FileStatus* status) override {
    Describe(*node_, status);
    return 0;
  }
  int Lock(LockKind) override { return 0; }
  int ReadAt(uint64_t offset, char* buffer, size_t size, size_t* done) override {
    *done = 0;
    // Reading at or past the end succeeds with nothing read, and the subtraction below cannot
    // wrap. Near the end a read is short: 4 bytes asked at offset 8 of 10 give 2.
    if (offset >= bytes_->size()) return 0;
    *done = std::min<uint64_t>(size, bytes_->size() - offset);
    std::memcpy(buffer, bytes_->data() + offset, *done);
    return 0;
  }
  int WriteAt(uint64_t offset, const char* bytes, size_t size, size_t* done) override {
    if (!writable_) return EBADF;
    if (int err = env_->Mutate()) return err;
    if (offset + size > bytes_->size()) {
      if (env_->Pinned(path_)) std::abort();  // the engine grew a table
      // Any gap reads back as NULs: 2 bytes written at offset 6 of a 4-byte file leave bytes 4 and
      // 5 zero.
      bytes_->resize(offset + size, '\0');
    }
    std::memcpy(bytes_->data() + offset, bytes, size);
    *done = size;
    return 0;
  }
  int SetSize(uint64_t size) override {
    // Comes before Mutate, so even a resize to the present size aborts.
    if (env_->Pinned(path_)) std::abort();  // the engine resized a table
    if (int err = env_->Mutate()) return err;
    bytes_->resize(size, '\0');
    return 0;
  }
  int Sync() override { return env_->Mutate(); }
  int ChangeOwner(int64_t, int64_t) override { return env_->Mutate(); }
  int ChangeMode(uint32_t) override { return env_->Mutate(); }
  int Duplicate(std::unique_ptr<dbf::File>* out) override {
    *out = std::make_unique<MemoryFile>(env_, path_, node_, writable_);
    return 0;
  }
  int Close() override { return 0; }

 private:
  MemoryEnv* env_;
  std::string path_;
  std::shared_ptr<MemoryNode> node_;
  // Points into node_, which must stay declared above it, since members are initialised in
  // declaration order.
  std::string* bytes_;
  bool writable_;
};

}  // namespace

// Putting to a path again makes a new node with a new inode; files already open stay on the old
// one.
void MemoryEnv::Put(const std::string& path, std::string bytes) {
  files_[path] = std::make_shared<MemoryNode>(MemoryNode{std::move(bytes), ++last_inode_});
}

int MemoryEnv::Mutate() {
  ++mutations_;
  // With die_at_ at 3, calls 1 and 2 pass and the third and later ones fail; 0 turns this off.
  return die_at_ != 0 && mutations_ >= die_at_ ? EIO : 0;
}

int MemoryEnv::Open(const std::string& path, OpenMode mode, std::unique_ptr<dbf::File>* out) {
  auto found = files_.find(path);
  if (mode == OpenMode::kCreateNew) {
    if (found != files_.end()) return EEXIST;
    if (int err = Mutate()) return err;
    found = files_.emplace(path, std::make_shared<MemoryNode>(MemoryNode{"", ++last_inode_})).first;
  } else if (found == files_.end()) {
    return ENOENT;
  }
  bool writable = mode == OpenMode::kReadWrite || mode == OpenMode::kCreateNew;
  *out = std::make_unique<MemoryFile>(this, path, found->second, writable);
  return 0;
}

int MemoryEnv::OpenOutput(const std::string& path, uint32_t, std::unique_ptr<dbf::File>* out) {
  if (int err = Mutate()) return err;
  auto found = files_.find(path);
  // An existing file is opened with its bytes kept, not emptied.
  if (found == files_.end())
    found = files_.emplace(path, std::make_shared<MemoryNode>(MemoryNode{"", ++last_inode_})).first;
  *out = std::make_unique<MemoryFile>(this, path, found->second, true);
  return 0;
}

int MemoryEnv::StatName(const std::string& path, dbf::FileStatus* status) {
  auto found = files_.find(path);
  if (found == files_.end()) return ENOENT;
  Describe(*found->second, status);
  return 0;
}

int MemoryEnv::Remove(const std::string& path) {
  if (int err = Mutate()) return err;
  return files_.erase(path) != 0 ? 0 : ENOENT;
}

int MemoryEnv::RenameNew(const std::string& from, const std::string& to) {
  if (int err = Mutate()) return err;
  if (files_.count(to) != 0) return EEXIST;
  auto found = files_.find(from);
  if (found == files_.end()) return ENOENT;
  // The node moves whole, so the inode stays the same. Inserting into a std::map leaves found
  // valid for the erase.
  files_[to] = found->second;
  files_.erase(found);
  return 0;
}

int MemoryEnv::RealPath(const std::string& path, std::string* out) {
  if (files_.count(path) == 0) return ENOENT;
  *out = path;
  return 0;
}

int MemoryEnv::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  names->clear();
  for (const auto& [path, node] : files_) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    if (dbf::DirectoryOf(path) == dir) names->push_back(path.substr(path.find_last_of('/') + 1));
  }
  return 0;
}

int MemoryEnv::SyncDir(const std::string&) { return Mutate(); }

}  // namespace corvane::fuzz
