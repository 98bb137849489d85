#include "dbf/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "dbf/error.h"
#include "dbf/format.h"

namespace corvane::dbf {
namespace {

using Code = Status::Code;
using format::LoadU32;
using format::StoreU32;

// File header: magic, format version, nonce, table size (lo, hi), page size,
// length of the recorded table header, checksum, then the table's header as
// it was when the journal was made. The first batch starts at the next page.
constexpr char kMagic[8] = {'C', 'V', 'D', 'B', 'F', 'J', 'R', 'N'};
constexpr uint32_t kFormatVersion = 2;
constexpr size_t kVersionOffset = 8;
constexpr size_t kNonceOffset = 12;
constexpr size_t kTableSizeOffset = 16;
constexpr size_t kPageSizeOffset = 24;
constexpr size_t kRecordedLengthOffset = 28;
constexpr size_t kFileChecksumOffset = 32;
constexpr size_t kFileHeaderSize = 40;  // the recorded table header follows
// Batch header: magic, entry count, data length, checksum of the rest; then
// entries of (offset lo, offset hi, size, 0) followed by `size` old bytes.
constexpr uint32_t kBatchMagic = 0x48435442;  // "BTCH"
constexpr size_t kBatchHeaderSize = 16;
constexpr size_t kEntryHeaderSize = 16;
constexpr uint32_t kMaxBatchData = 1u << 30;
constexpr uint64_t kPage = Journal::kPageSize;

// Permission bits that let a file's group or everyone else write it.
constexpr uint32_t kGroupWrite = 0020;
constexpr uint32_t kOtherWrite = 0002;
constexpr uint32_t kGroupBits = 0070;
constexpr uint32_t kPermissionBits = 0777;

uint64_t PageCeil(uint64_t offset) { return (offset + kPage - 1) / kPage * kPage; }

uint32_t Checksum(uint32_t seed, const char* bytes, size_t size) {
  constexpr uint32_t kPrime = 16777619u;
  auto step = [](uint32_t hash, char byte) {
    return (hash ^ static_cast<unsigned char>(byte)) * kPrime;
  };
  uint32_t hash = 2166136261u ^ seed;  // FNV-1a
  size_t i = 0;
  // Four bytes per turn: the loop's own overhead was most of the cost per byte.
  for (; size - i >= 4; i += 4) {
    hash = step(step(step(step(hash, bytes[i]), bytes[i + 1]), bytes[i + 2]), bytes[i + 3]);
  }
  for (; i < size; ++i) hash = step(hash, bytes[i]);
  return hash;
}

uint32_t Load(const char* p) { return LoadU32(reinterpret_cast<const uint8_t*>(p)); }
uint64_t Load64(const char* p) { return Load(p) | uint64_t{Load(p + 4)} << 32; }
void Store(char* p, uint32_t v) { StoreU32(reinterpret_cast<uint8_t*>(p), v); }
void Store64(char* p, uint64_t v) {
  Store(p, static_cast<uint32_t>(v));
  Store(p + 4, static_cast<uint32_t>(v >> 32));
}

uint32_t BatchChecksum(uint32_t nonce, const char* header, const char* data, size_t size) {
  // The count and length are covered too, so a torn header cannot pass.
  return Checksum(Checksum(nonce, header, 12), data, size);
}

struct Batch {
  uint64_t offset;  // of its data
  uint32_t size;
};

// What a journal on disk holds, once it passed every check.
struct Scan {
  bool hot = false;  // a valid header and at least one sealed batch
  uint32_t nonce = 0;
  uint64_t table_size = 0;
  Layout layout;  // the table the journal was made for
  std::vector<Batch> batches;
};

Status ReadFailure(const std::string& path, int err) {
  return MakeError(Code::kReadFailed, err, "cannot read the journal " + path);
}

Status Refused(const std::string& path, const std::string& why) {
  return MakeError(Code::kCorrupt, 0,
                   "the journal " + path + " is refused: " + why +
                       "; it is kept and the table is not touched");
}

// Root, the table's owner, or anyone the table's mode lets write it.
bool CouldHaveWritten(const FileStatus& journal, const FileStatus& table) {
  if (journal.uid == 0 || journal.uid == table.uid) return true;
  if ((table.mode & kOtherWrite) != 0) return true;
  return (table.mode & kGroupWrite) != 0 && journal.gid == table.gid;
}

// One entry of a batch: whole pages within the recorded table, and none
// that would change what the recorded layout fixes.
Status CheckEntry(const std::string& path, const Scan& scan, uint64_t offset, const char* bytes,
                  uint64_t size) {
  std::string where = "an entry at offset " + std::to_string(offset);
  if (offset > scan.table_size || size > scan.table_size - offset) {
    return Refused(path, where + " reaches past the end of the " +
                             std::to_string(scan.table_size) + "-byte table");
  }
  if (size == 0 || offset % kPage != 0 || (size % kPage != 0 && offset + size != scan.table_size)) {
    return Refused(path, where + " is not made of whole pages");
  }
  std::string conflict = scan.layout.PageConflict(offset, bytes, size);
  if (!conflict.empty()) return Refused(path, where + " disagrees with the table: " + conflict);
  return Status::Ok();
}

Status CheckEntries(const std::string& path, const Scan& scan, const std::vector<char>& data,
                    uint32_t count) {
  size_t pos = 0;
  uint32_t entries = 0;
  while (pos < data.size()) {
    if (data.size() - pos < kEntryHeaderSize) break;
    uint64_t offset = Load64(&data[pos]);
    uint32_t size = Load(&data[pos + 8]);
    pos += kEntryHeaderSize;
    if (size > data.size() - pos) break;
    Status status = CheckEntry(path, scan, offset, &data[pos], size);
    if (!status.ok()) return status;
    pos += size;
    ++entries;
  }
  if (pos != data.size() || entries != count || count == 0) {
    return Refused(path, "a batch's entries do not add up to its length");
  }
  return Status::Ok();
}

// Reads the file header and the recorded layout; *usable is false when the
// header was torn while the journal was being created.
Status ScanHeader(File& file, const std::string& path, uint64_t file_size, Scan* scan,
                  bool* usable) {
  *usable = false;
  char fixed[kFileHeaderSize];
  size_t got = 0;
  if (int err = ReadFully(file, 0, fixed, sizeof fixed, &got)) return ReadFailure(path, err);
  if (std::memcmp(fixed, kMagic, std::min(got, sizeof kMagic)) != 0) {
    return MakeError(Code::kCorrupt, 0,
                     path + " is in the way of the table's journal but is not one; move it away");
  }
  if (got < kFileHeaderSize) return Status::Ok();
  uint32_t recorded_length = Load(&fixed[kRecordedLengthOffset]);
  if (recorded_length > format::kMaxHeaderLength) {
    return Refused(path, "it records a table header of " + std::to_string(recorded_length) +
                             " bytes, more than a table header can hold");
  }
  if (kFileHeaderSize + recorded_length > file_size) return Status::Ok();
  std::vector<uint8_t> recorded(recorded_length);
  if (int err = ReadFully(file, kFileHeaderSize, reinterpret_cast<char*>(recorded.data()),
                          recorded.size(), &got)) {
    return ReadFailure(path, err);
  }
  if (got < recorded.size()) return Status::Ok();
  uint32_t sum = Checksum(Checksum(0, fixed, kFileChecksumOffset),
                          reinterpret_cast<const char*>(recorded.data()), recorded.size());
  if (sum != Load(&fixed[kFileChecksumOffset])) return Status::Ok();

  if (Load(&fixed[kVersionOffset]) != kFormatVersion || Load(&fixed[kPageSizeOffset]) != kPage) {
    return Refused(path, "it was written in a format this engine does not know");
  }
  scan->nonce = Load(&fixed[kNonceOffset]);
  scan->table_size = Load64(&fixed[kTableSizeOffset]);
  Status status = LayoutFromHeader(path, recorded, scan->table_size, &scan->layout);
  if (!status.ok()) {
    return Refused(path, "the table layout it records is not a readable table (" +
                             status.message + ")");
  }
  *usable = true;
  return Status::Ok();
}

Status ScanJournal(File& file, const std::string& path, uint64_t file_size, Scan* scan) {
  bool usable = false;
  Status status = ScanHeader(file, path, file_size, scan, &usable);
  if (!status.ok() || !usable) return status;

  std::vector<char> data;
  uint64_t pos = PageCeil(kFileHeaderSize + scan->layout.header_length);
  for (;;) {
    char batch[kBatchHeaderSize];
    size_t got = 0;
    if (int err = ReadFully(file, pos, batch, sizeof batch, &got)) return ReadFailure(path, err);
    if (got < sizeof batch || Load(batch) != kBatchMagic) break;
    uint32_t size = Load(&batch[8]);
    // Every batch is written into space the file already has, so a size
    // beyond the file was not written by this engine: nothing is allocated.
    uint64_t room = file_size > pos + kBatchHeaderSize ? file_size - pos - kBatchHeaderSize : 0;
    if (size > kMaxBatchData || size > room) {
      return Refused(path, "a batch at offset " + std::to_string(pos) + " declares " +
                               std::to_string(size) + " bytes, more than the file holds");
    }
    data.resize(size);
    if (int err = ReadFully(file, pos + kBatchHeaderSize, data.data(), size, &got)) {
      return ReadFailure(path, err);
    }
    // A batch that fails here was being written when the process stopped:
    // the table bytes it covers were not touched yet.
    if (got < size || BatchChecksum(scan->nonce, batch, data.data(), size) != Load(&batch[12])) {
      break;
    }
    status = CheckEntries(path, *scan, data, Load(&batch[4]));
    if (!status.ok()) return status;
    scan->batches.push_back({pos + kBatchHeaderSize, size});
    pos = PageCeil(pos + kBatchHeaderSize + size);
  }
  scan->hot = !scan->batches.empty();
  return Status::Ok();
}

// A playback that failed can be done again from the start: it rewrites
// every page from the journal, which stays, before it syncs once more.
Status Unrestored(Status status) {
  status.retryable = true;
  return status;
}

// Newest batch first, so pages journaled twice end with their oldest value.
// Nothing is written beyond `table_size`: the engine never extends a table.
Status Apply(File& journal, const std::string& path, const Scan& scan, File& table,
             uint64_t table_size) {
  std::vector<char> data;
  for (auto batch = scan.batches.rbegin(); batch != scan.batches.rend(); ++batch) {
    data.resize(batch->size);
    size_t got = 0;
    int err = ReadFully(journal, batch->offset, data.data(), batch->size, &got);
    if (err != 0 || got != batch->size) {
      return MakeError(Code::kReadFailed, err,
                       "the journal " + path + " changed or ended while it was played back");
    }
    for (size_t pos = 0; pos < data.size();) {
      uint64_t offset = Load64(&data[pos]);
      uint32_t size = Load(&data[pos + 8]);
      pos += kEntryHeaderSize;
      uint64_t within = offset >= table_size ? 0 : std::min<uint64_t>(size, table_size - offset);
      if (within > 0) {
        if (int write_err = WriteFully(table, offset, &data[pos], within)) {
          return Unrestored(MakeError(Code::kWriteFailed, write_err,
                                      "cannot restore the table from the journal " + path));
        }
      }
      pos += size;
    }
  }
  if (int err = table.Sync()) {
    return Unrestored(MakeError(Code::kWriteFailed, err,
                                "cannot make the table restored from " + path + " durable"));
  }
  return Status::Ok();
}

Status RemoveFile(Env* env, const std::string& path) {
  if (int err = env->Remove(path)) {
    Status status = MakeError(Code::kCommitFailed, err, "cannot remove the journal " + path);
    status.retryable = true;  // nothing changed: the commit point is still ahead
    return status;
  }
  return Status::Ok();
}

// Opens and checks an existing journal; *file stays empty when there is none.
Status OpenExisting(Env* env, const std::string& path, const FileStatus& table,
                    std::unique_ptr<File>* file, uint64_t* size) {
  int err = env->Open(path, Env::OpenMode::kReadOnlyNoLink, file);
  if (err == ENOENT) return Status::Ok();
  if (err == ELOOP) return Refused(path, "it is a symbolic link");
  if (err != 0) return MakeError(Code::kOpenFailed, err, "cannot open the journal " + path);
  FileStatus journal;
  if (int stat_err = (*file)->Stat(&journal)) {
    return MakeError(Code::kOpenFailed, stat_err, "cannot examine the journal " + path);
  }
  if (!journal.regular) return Refused(path, "it is not a regular file");
  if (!CouldHaveWritten(journal, table)) {
    return Refused(path, "its owner (user " + std::to_string(journal.uid) +
                             ") could not have written the table");
  }
  *size = journal.size;
  return Status::Ok();
}

// Opens, checks and scans the journal of `table_path`, if there is one.
Status ScanExisting(Env* env, const std::string& path, const FileStatus& table,
                    std::unique_ptr<File>* file, Scan* scan) {
  uint64_t size = 0;
  Status status = OpenExisting(env, path, table, file, &size);
  if (!status.ok() || *file == nullptr) return status;
  status = ScanJournal(**file, path, size, scan);
  if (!status.ok()) return status;
  if (scan->hot && scan->table_size != table.size) {
    return Refused(path, "it was written for a table of " + std::to_string(scan->table_size) +
                             " bytes, not " + std::to_string(table.size));
  }
  return Status::Ok();
}

}  // namespace

Journal::Journal(Env* env, std::string path, std::unique_ptr<File> file, uint32_t nonce,
                 uint64_t first_batch)
    : env_(env), path_(std::move(path)), file_(std::move(file)), nonce_(nonce), end_(first_batch) {}

Status Journal::Create(Env* env, const std::string& table_path, const Layout& layout,
                       const FileStatus& table, std::unique_ptr<Journal>* out) {
  std::string path = PathFor(table_path);
  std::unique_ptr<File> file;
  if (int err = env->Open(path, Env::OpenMode::kCreateNew, &file)) {
    Status status = MakeError(Code::kWriteFailed, err, "cannot create the journal " + path);
    status.retryable = true;
    return status;
  }
  // The journal holds the table's old bytes: it may reveal no more than the
  // table does. Its group can be the table's only where we may set it.
  uint32_t mode = table.mode & kPermissionBits;
  int err = file->ChangeOwner(table.uid, table.gid);
  if (err == EPERM) err = file->ChangeOwner(-1, table.gid);
  if (err == EPERM) {
    mode &= ~kGroupBits;
    err = 0;
  }
  if (err == 0) err = file->ChangeMode(mode);

  std::vector<char> header(kFileHeaderSize + layout.header.size());
  uint32_t nonce = std::random_device{}();
  std::memcpy(header.data(), kMagic, sizeof kMagic);
  Store(&header[kVersionOffset], kFormatVersion);
  Store(&header[kNonceOffset], nonce);
  Store64(&header[kTableSizeOffset], layout.file_size);
  Store(&header[kPageSizeOffset], kPage);
  Store(&header[kRecordedLengthOffset], static_cast<uint32_t>(layout.header.size()));
  std::memcpy(&header[kFileHeaderSize], layout.header.data(), layout.header.size());
  Store(&header[kFileChecksumOffset],
        Checksum(Checksum(0, header.data(), kFileChecksumOffset), &header[kFileHeaderSize],
                 layout.header.size()));
  if (err == 0) err = WriteFully(*file, 0, header.data(), header.size());
  if (err != 0) {
    file.reset();
    // Nothing in the table depends on it yet.
    Status status = MakeError(Code::kWriteFailed, err, "cannot write the journal " + path);
    status.retryable = env->Remove(path) == 0;
    return status;
  }
  out->reset(new Journal(env, std::move(path), std::move(file), nonce,
                         PageCeil(header.size())));
  return Status::Ok();
}

Status Journal::Append(const std::vector<PageRun>& pages) {
  size_t batch_size = kBatchHeaderSize;
  for (const PageRun& page : pages) batch_size += kEntryHeaderSize + page.size;
  // The buffer only grows: every byte up to batch_size is written below.
  if (batch_.size() < batch_size) batch_.resize(batch_size);
  char* batch = batch_.data();
  size_t at = kBatchHeaderSize;
  for (const PageRun& page : pages) {
    Store64(&batch[at], page.offset);
    Store(&batch[at + 8], static_cast<uint32_t>(page.size));
    Store(&batch[at + 12], 0);
    std::memcpy(&batch[at + kEntryHeaderSize], page.old_bytes, page.size);
    at += kEntryHeaderSize + page.size;
  }
  size_t data_size = batch_size - kBatchHeaderSize;
  Store(&batch[0], kBatchMagic);
  Store(&batch[4], static_cast<uint32_t>(pages.size()));
  Store(&batch[8], static_cast<uint32_t>(data_size));
  Store(&batch[12], BatchChecksum(nonce_, batch, batch + kBatchHeaderSize, data_size));
  // The space first: a batch on disk never claims more bytes than the file
  // has, so a journal that does was not written here.
  int err = file_->SetSize(end_ + batch_size);
  if (err == 0) err = WriteFully(*file_, end_, batch, batch_size);
  if (err != 0) {
    // Nothing was synced: a second attempt writes the same place again.
    Status status = MakeError(Code::kWriteFailed, err, "cannot write the journal " + path_);
    status.retryable = true;
    return status;
  }
  if (int sync_err = file_->Sync()) {
    return MakeError(Code::kWriteFailed, sync_err,
                     "cannot make the journal " + path_ + " durable");
  }
  if (!dir_synced_) {
    if (int dir_err = env_->SyncDir(DirectoryOf(path_))) {
      return MakeError(Code::kWriteFailed, dir_err,
                       "cannot make the creation of the journal " + path_ + " durable");
    }
    dir_synced_ = true;
  }
  ++sealed_batches_;
  end_ = PageCeil(end_ + batch_size);
  return Status::Ok();
}

Status Journal::PlayBack(File& table, uint64_t table_size) {
  FileStatus journal;
  if (int err = file_->Stat(&journal)) return ReadFailure(path_, err);
  Scan scan;
  Status status = ScanJournal(*file_, path_, journal.size, &scan);
  if (!status.ok()) return status;
  return scan.hot ? Apply(*file_, path_, scan, table, table_size) : Status::Ok();
}

Status Journal::Unlink() {
  Status status = RemoveFile(env_, path_);
  if (status.ok()) file_.reset();
  return status;
}

int Journal::Discard() {
  int err = env_->Remove(path_);
  if (err == 0) file_.reset();
  return err;
}

Status Journal::SyncRemoval(Env* env, const std::string& table_path) {
  std::string path = PathFor(table_path);
  if (int err = env->SyncDir(DirectoryOf(path))) {
    Status status = MakeError(Code::kCommitFailed, err,
                              "cannot make the removal of the journal " + path + " durable");
    status.retryable = true;  // a directory sync on a fresh descriptor proves it anew
    return status;
  }
  return Status::Ok();
}

Status Journal::Recover(Env* env, const std::string& table_path, File& table,
                        const FileStatus& table_status) {
  std::string path = PathFor(table_path);
  std::unique_ptr<File> file;
  Scan scan;
  Status status = ScanExisting(env, path, table_status, &file, &scan);
  if (!status.ok() || file == nullptr) return status;
  if (scan.hot) {
    status = Apply(*file, path, scan, table, table_status.size);
    if (!status.ok()) return status;
  }
  file.reset();
  status = RemoveFile(env, path);
  return status.ok() ? SyncRemoval(env, table_path) : status;
}

Status Journal::CheckNoneHot(Env* env, const std::string& table_path,
                             const FileStatus& table_status) {
  std::string path = PathFor(table_path);
  std::unique_ptr<File> file;
  Scan scan;
  Status status = ScanExisting(env, path, table_status, &file, &scan);
  if (!status.ok()) return status;
  if (scan.hot) {
    return MakeError(Code::kCorrupt, 0,
                     table_path + " has an unfinished transaction in " + path +
                         "; open it for exclusive use once to roll it back");
  }
  return Status::Ok();
}

}  // namespace corvane::dbf
