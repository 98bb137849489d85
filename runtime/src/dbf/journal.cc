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

// File header: magic, format version, nonce, table size (lo, hi), checksum.
constexpr char kMagic[8] = {'C', 'V', 'D', 'B', 'F', 'J', 'R', 'N'};
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kFileHeaderSize = 32;
constexpr size_t kFileChecksumOffset = 24;
// Batch header: magic, entry count, data length, checksum of the rest; then
// entries of (offset lo, offset hi, size, 0) followed by `size` old bytes.
constexpr uint32_t kBatchMagic = 0x48435442;  // "BTCH"
constexpr size_t kBatchHeaderSize = 16;
constexpr size_t kEntryHeaderSize = 16;
constexpr uint32_t kMaxBatchData = 1u << 30;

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
void Store(char* p, uint32_t v) { StoreU32(reinterpret_cast<uint8_t*>(p), v); }

uint32_t BatchChecksum(uint32_t nonce, const char* header, const char* data, size_t size) {
  // The count and length are covered too, so a torn header cannot pass.
  return Checksum(Checksum(nonce, header, 12), data, size);
}

struct Batch {
  uint64_t offset;  // of its data
  uint32_t size;
};

struct Scan {
  bool hot = false;  // a valid header and at least one sealed batch
  uint32_t nonce = 0;
  uint64_t table_size = 0;
  std::vector<Batch> batches;
};

Status ReadFailure(const std::string& path, int err) {
  return MakeError(Code::kReadFailed, err, "cannot read the journal " + path);
}

// Validates the entries of one sealed batch against the table size.
Status CheckEntries(const std::string& path, const std::vector<char>& data, uint32_t count,
                    uint64_t table_size) {
  size_t pos = 0;
  uint32_t entries = 0;
  while (pos < data.size()) {
    if (data.size() - pos < kEntryHeaderSize) break;
    uint64_t offset = Load(&data[pos]) | uint64_t{Load(&data[pos + 4])} << 32;
    uint32_t size = Load(&data[pos + 8]);
    pos += kEntryHeaderSize;
    if (size > data.size() - pos || offset > table_size || size > table_size - offset) break;
    pos += size;
    ++entries;
  }
  if (pos != data.size() || entries != count) {
    return MakeError(Code::kCorrupt, 0, "the journal " + path + " holds a malformed batch");
  }
  return Status::Ok();
}

Status ScanJournal(File& file, const std::string& path, uint64_t table_size, Scan* scan) {
  char header[kFileHeaderSize];
  size_t got = 0;
  if (int err = ReadFully(file, 0, header, sizeof header, &got)) return ReadFailure(path, err);
  if (std::memcmp(header, kMagic, std::min(got, sizeof kMagic)) != 0) {
    return MakeError(Code::kCorrupt, 0,
                     path + " is in the way of the table's journal but is not one; move it away");
  }
  if (got < kFileHeaderSize ||
      Checksum(0, header, kFileChecksumOffset) != Load(&header[kFileChecksumOffset]) ||
      Load(&header[8]) != kFormatVersion) {
    return Status::Ok();  // torn while being created: no table byte was written after it
  }
  scan->nonce = Load(&header[12]);
  scan->table_size = Load(&header[16]) | uint64_t{Load(&header[20])} << 32;

  std::vector<char> data;
  uint64_t pos = kFileHeaderSize;
  for (;;) {
    char batch[kBatchHeaderSize];
    if (int err = ReadFully(file, pos, batch, sizeof batch, &got)) return ReadFailure(path, err);
    if (got < sizeof batch || Load(batch) != kBatchMagic) break;
    uint32_t size = Load(&batch[8]);
    if (size > kMaxBatchData) break;
    data.resize(size);
    if (int err = ReadFully(file, pos + kBatchHeaderSize, data.data(), size, &got)) {
      return ReadFailure(path, err);
    }
    // A batch that fails here was being written when the process stopped:
    // the table bytes it covers were not touched yet.
    if (got < size || BatchChecksum(scan->nonce, batch, data.data(), size) != Load(&batch[12]))
      break;
    if (scan->table_size != table_size) {
      return MakeError(Code::kCorrupt, 0,
                       "the journal " + path + " was written for a table of " +
                           std::to_string(scan->table_size) + " bytes, not " +
                           std::to_string(table_size) +
                           "; it is kept and the table is not touched");
    }
    Status status = CheckEntries(path, data, Load(&batch[4]), table_size);
    if (!status.ok()) return status;
    scan->batches.push_back({pos + kBatchHeaderSize, size});
    pos += kBatchHeaderSize + size;
  }
  scan->hot = !scan->batches.empty();
  return Status::Ok();
}

// Newest batch first, so bytes journaled twice end with their oldest value.
Status Apply(File& journal, const std::string& path, const Scan& scan, File& table) {
  std::vector<char> data;
  for (auto batch = scan.batches.rbegin(); batch != scan.batches.rend(); ++batch) {
    data.resize(batch->size);
    size_t got = 0;
    int err = ReadFully(journal, batch->offset, data.data(), batch->size, &got);
    if (err != 0 || got != batch->size) return ReadFailure(path, err != 0 ? err : EIO);
    for (size_t pos = 0; pos < data.size();) {
      uint64_t offset = Load(&data[pos]) | uint64_t{Load(&data[pos + 4])} << 32;
      uint32_t size = Load(&data[pos + 8]);
      pos += kEntryHeaderSize;
      if (int write_err = WriteFully(table, offset, &data[pos], size)) {
        return MakeError(Code::kWriteFailed, write_err,
                         "cannot restore the table from the journal " + path);
      }
      pos += size;
    }
  }
  if (int err = table.Sync()) {
    return MakeError(Code::kWriteFailed, err,
                     "cannot make the table restored from " + path + " durable");
  }
  return Status::Ok();
}

Status RemoveFile(Env* env, const std::string& path, bool* removed) {
  *removed = false;
  if (int err = env->Remove(path)) {
    return MakeError(Code::kCommitFailed, err, "cannot remove the journal " + path);
  }
  *removed = true;
  if (int err = env->SyncDir(DirectoryOf(path))) {
    return MakeError(Code::kCommitFailed, err,
                     "cannot make the removal of the journal " + path + " durable");
  }
  return Status::Ok();
}

Status OpenExisting(Env* env, const std::string& path, std::unique_ptr<File>* file, bool* exists) {
  int err = env->Open(path, Env::OpenMode::kReadOnly, file);
  *exists = err != ENOENT;
  if (err != 0 && err != ENOENT) {
    return MakeError(Code::kOpenFailed, err, "cannot open the journal " + path);
  }
  return Status::Ok();
}

}  // namespace

Journal::Journal(Env* env, std::string path, std::unique_ptr<File> file, uint32_t nonce,
                 uint64_t table_size)
    : env_(env),
      path_(std::move(path)),
      file_(std::move(file)),
      nonce_(nonce),
      table_size_(table_size),
      end_(kFileHeaderSize) {}

Status Journal::Create(Env* env, const std::string& table_path, uint64_t table_size,
                       std::unique_ptr<Journal>* out) {
  std::string path = PathFor(table_path);
  std::unique_ptr<File> file;
  if (int err = env->Open(path, Env::OpenMode::kCreateNew, &file)) {
    return MakeError(Code::kWriteFailed, err, "cannot create the journal " + path);
  }
  uint32_t nonce = std::random_device{}();
  char header[kFileHeaderSize] = {};
  std::memcpy(header, kMagic, sizeof kMagic);
  Store(&header[8], kFormatVersion);
  Store(&header[12], nonce);
  Store(&header[16], static_cast<uint32_t>(table_size));
  Store(&header[20], static_cast<uint32_t>(table_size >> 32));
  Store(&header[kFileChecksumOffset], Checksum(0, header, kFileChecksumOffset));
  if (int err = WriteFully(*file, 0, header, sizeof header)) {
    file.reset();
    env->Remove(path);  // nothing in the table depends on it yet
    return MakeError(Code::kWriteFailed, err, "cannot write the journal " + path);
  }
  out->reset(new Journal(env, std::move(path), std::move(file), nonce, table_size));
  return Status::Ok();
}

Status Journal::Append(const std::vector<ByteRun>& runs) {
  size_t batch_size = kBatchHeaderSize;
  for (const ByteRun& run : runs) batch_size += kEntryHeaderSize + run.size;
  // The buffer only grows: every byte up to batch_size is written below.
  if (batch_.size() < batch_size) batch_.resize(batch_size);
  char* batch = batch_.data();
  size_t at = kBatchHeaderSize;
  for (const ByteRun& run : runs) {
    Store(&batch[at], static_cast<uint32_t>(run.offset));
    Store(&batch[at + 4], static_cast<uint32_t>(run.offset >> 32));
    Store(&batch[at + 8], static_cast<uint32_t>(run.size));
    Store(&batch[at + 12], 0);
    std::memcpy(&batch[at + kEntryHeaderSize], run.old_bytes, run.size);
    at += kEntryHeaderSize + run.size;
  }
  size_t data_size = batch_size - kBatchHeaderSize;
  Store(&batch[0], kBatchMagic);
  Store(&batch[4], static_cast<uint32_t>(runs.size()));
  Store(&batch[8], static_cast<uint32_t>(data_size));
  Store(&batch[12], BatchChecksum(nonce_, batch, batch + kBatchHeaderSize, data_size));
  if (int err = WriteFully(*file_, end_, batch, batch_size)) {
    return MakeError(Code::kWriteFailed, err, "cannot write the journal " + path_);
  }
  if (int err = file_->Sync()) {
    return MakeError(Code::kWriteFailed, err, "cannot make the journal " + path_ + " durable");
  }
  if (!dir_synced_) {
    if (int err = env_->SyncDir(DirectoryOf(path_))) {
      return MakeError(Code::kWriteFailed, err,
                       "cannot make the creation of the journal " + path_ + " durable");
    }
    dir_synced_ = true;
  }
  end_ += batch_size;
  return Status::Ok();
}

Status Journal::PlayBack(File& table) {
  Scan scan;
  Status status = ScanJournal(*file_, path_, table_size_, &scan);
  if (!status.ok()) return status;
  return scan.hot ? Apply(*file_, path_, scan, table) : Status::Ok();
}

Status Journal::Remove(bool* removed) {
  Status status = RemoveFile(env_, path_, removed);
  if (*removed) file_.reset();
  return status;
}

Status Journal::Recover(Env* env, const std::string& table_path, File& table, uint64_t table_size,
                        bool* recovered) {
  *recovered = false;
  std::string path = PathFor(table_path);
  std::unique_ptr<File> file;
  bool exists = false;
  Status status = OpenExisting(env, path, &file, &exists);
  if (!status.ok() || !exists) return status;
  Scan scan;
  status = ScanJournal(*file, path, table_size, &scan);
  if (!status.ok()) return status;
  if (scan.hot) {
    status = Apply(*file, path, scan, table);
    if (!status.ok()) return status;
    *recovered = true;
  }
  file.reset();
  bool removed = false;
  return RemoveFile(env, path, &removed);
}

Status Journal::CheckNoneHot(Env* env, const std::string& table_path, uint64_t table_size) {
  std::string path = PathFor(table_path);
  std::unique_ptr<File> file;
  bool exists = false;
  Status status = OpenExisting(env, path, &file, &exists);
  if (!status.ok() || !exists) return status;
  Scan scan;
  status = ScanJournal(*file, path, table_size, &scan);
  if (!status.ok()) return status;
  if (scan.hot) {
    return MakeError(Code::kCorrupt, 0,
                     table_path + " has an unfinished transaction in " + path +
                         "; open it for exclusive use once to roll it back");
  }
  return Status::Ok();
}

}  // namespace corvane::dbf
