#include "dbf/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <random>
#include <utility>

#include "dbf/crc32c.h"
#include "dbf/error.h"
#include "dbf/format.h"

namespace corvane::dbf {
namespace {

using Code = Status::Code;
using format::LoadU32;
using format::StoreU32;

// File header: magic, format version, nonce, table size (lo, hi), page size,
// length of the recorded table header, checksum; from format 3 on then
// flags and the table file's identity. The table's header as it was when the
// journal was made follows; the first batch starts at the next page.
constexpr char kMagic[8] = {'C', 'V', 'D', 'B', 'F', 'J', 'R', 'N'};
constexpr uint32_t kFormatVersion = 4;
// Earlier formats, still played back: formats 2 and 3 summed with FNV-1a,
// and format 2, from before journals named their table file, under
// stricter checks.
constexpr uint32_t kFirstFormatNamingTheFile = 3;
constexpr uint32_t kFormatWithoutIdentity = 2;
constexpr bool IsKnownFormat(uint32_t version) {
  return version == kFormatVersion || version == kFirstFormatNamingTheFile || version == kFormatWithoutIdentity;
}
constexpr size_t kVersionOffset = 8;
constexpr size_t kNonceOffset = 12;
constexpr size_t kTableSizeOffset = 16;
constexpr size_t kPageSizeOffset = 24;
constexpr size_t kRecordedLengthOffset = 28;
constexpr size_t kFileChecksumOffset = 32;
constexpr size_t kFlagsOffset = 36;  // covered by the checksum from here on
constexpr size_t kInodeOffset = 40;
constexpr size_t kBirthSecondsOffset = 48;
constexpr size_t kBirthNanosecondsOffset = 56;
constexpr size_t kGenerationOffset = 60;  // zero in journals of earlier builds
constexpr uint32_t kHasBirthTime = 1;
constexpr uint32_t kHasGeneration = 2;
constexpr uint32_t kInodeIsFileIndex = 4;  // made on Windows
constexpr size_t kFileHeaderSize = 64;     // the recorded table header follows
constexpr size_t kFileHeaderSizeWithoutIdentity = 40;
// A file at the journal's name whose first bytes up to here are all zero
// is a creation torn by a power cut: its header never reached the disk.
constexpr size_t kTornCreationProbe = 512;
// Batch header: magic, entry count, data length, checksum of the rest; then
// entries of (offset lo, offset hi, size, 0) followed by `size` old bytes.
constexpr uint32_t kBatchMagic = 0x48435442;  // "BTCH"
constexpr size_t kBatchHeaderSize = PageBatch::kHeaderSize;
constexpr size_t kEntryHeaderSize = PageBatch::kEntryHeaderSize;
constexpr uint32_t kMaxBatchData = 1u << 30;
constexpr uint64_t kPage = Journal::kPageSize;
// Batches are checked and played back through a buffer of this size, so
// memory does not grow with the size of a batch.
constexpr size_t kChunkSize = size_t{1} << 20;

// Permission bits that let a file's group or everyone else write it.
constexpr uint32_t kGroupWrite = 0020;
constexpr uint32_t kOtherWrite = 0002;
constexpr uint32_t kGroupBits = 0070;
constexpr uint32_t kPermissionBits = 0777;

uint64_t PageCeil(uint64_t offset) { return (offset + kPage - 1) / kPage * kPage; }

constexpr uint32_t kFnvBasis = 2166136261u;

// FNV-1a from `hash` on, the checksum of formats 2 and 3.
uint32_t Fnv(uint32_t hash, const char* bytes, size_t size) {
  constexpr uint32_t kPrime = 16777619u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  return hash;
}

// A checksum continued over more bytes, in the journal's format.
uint32_t Continue(uint32_t version, uint32_t sum, const char* bytes, size_t size) {
  return version >= kFormatVersion ? Crc32c(sum, bytes, size) : Fnv(sum, bytes, size);
}

uint32_t Load(const char* p) { return LoadU32(reinterpret_cast<const uint8_t*>(p)); }
uint64_t Load64(const char* p) { return Load(p) | uint64_t{Load(p + 4)} << 32; }
void Store(char* p, uint32_t v) { StoreU32(reinterpret_cast<uint8_t*>(p), v); }
void Store64(char* p, uint64_t v) {
  Store(p, static_cast<uint32_t>(v));
  Store(p + 4, static_cast<uint32_t>(v >> 32));
}

// Bytes 0-31 of the file header, then (from format 3 on) its bytes from
// the flags on, then the recorded table header. Formats 2 and 3 restart
// FNV-1a after the first 32 bytes.
uint32_t HeaderChecksum(uint32_t version, const char* fixed, size_t fixed_size, const char* recorded,
                        size_t recorded_size) {
  uint32_t sum = version >= kFormatVersion ? Crc32c(0, fixed, kFileChecksumOffset)
                                           : kFnvBasis ^ Fnv(kFnvBasis, fixed, kFileChecksumOffset);
  if (fixed_size == kFileHeaderSize) {
    sum = Continue(version, sum, fixed + kFlagsOffset, fixed_size - kFlagsOffset);
  }
  return Continue(version, sum, recorded, recorded_size);
}

// The start of a batch's checksum, seeded with the journal's nonce; the
// count and length are covered too, so a torn header cannot pass. The
// data continues it.
uint32_t BatchChecksumStart(uint32_t version, uint32_t nonce, const char* header) {
  if (version < kFormatVersion) return kFnvBasis ^ Fnv(kFnvBasis ^ nonce, header, 12);
  char seed[4];
  Store(seed, nonce);
  return Crc32c(Crc32c(0, seed, sizeof seed), header, 12);
}

struct Batch {
  uint64_t offset;  // of its data
  uint32_t size;
};

// What a journal on disk holds, once it passed every check.
struct Scan {
  bool hot = false;  // a valid header and at least one sealed batch
  uint32_t version = 0;
  uint32_t nonce = 0;
  uint64_t table_size = 0;
  uint64_t inode = 0;  // from format 3 on: the table file it was made for
  bool inode_is_file_index = false;
  bool has_birth_time = false;
  int64_t birth_seconds = 0;
  uint32_t birth_nanoseconds = 0;
  bool has_generation = false;
  uint32_t generation = 0;
  Layout layout;  // the table the journal was made for
  uint64_t first_batch = 0;
  std::vector<Batch> batches;
  bool holds_header_page = false;  // a sealed batch saved page 0
};

Status ReadFailure(const std::string& path, int err) {
  return MakeError(Code::kReadFailed, err, "cannot read the journal " + path);
}

Status Changed(const std::string& path, int err) {
  return MakeError(Code::kReadFailed, err, "the journal " + path + " changed or ended while it was read");
}

// What a refused journal means for the table, and the two ways on.
std::string Advice(const std::string& path, const std::string& table_path, bool identity_only) {
  std::string advice = "; the table may be half-written, and the journal holds what it was before; move " + path +
                       " away to keep the table as it is";
  if (identity_only) {
    return advice + ", or put the journal to the table on purpose with: dbf-journal apply --ignore-identity " + path +
           " " + table_path;
  }
  return advice + "; dbf-journal show " + path + " tells what it holds";
}

Status Refused(const std::string& path, const std::string& why) {
  return MakeError(Code::kJournalRefused, 0,
                   "the journal " + path + " is refused: " + why + "; it is kept and the table is not touched" +
                       "; dbf-journal show " + path + " tells what it holds");
}

// `identity`: only the table file's identity differs, which dbf-journal
// can be told to overlook.
Status NotForThisTable(const std::string& path, const std::string& table_path, const std::string& why, bool identity) {
  return MakeError(Code::kJournalRefused, 0,
                   "the journal " + path + " was not made for the table " + table_path + ": " + why +
                       "; neither file was touched" + Advice(path, table_path, identity));
}

// Root, the table's owner, or anyone the table's mode lets write it.
bool CouldHaveWritten(const FileStatus& journal, const FileStatus& table) {
  if (journal.uid == 0 || journal.uid == table.uid) return true;
  if ((table.mode & kOtherWrite) != 0) return true;
  return (table.mode & kGroupWrite) != 0 && journal.gid == table.gid;
}

// Reads exactly `size` bytes; a short read means the file shrank since its
// size was taken.
Status ReadWhole(File& file, const std::string& path, uint64_t offset, char* buffer, size_t size) {
  size_t got = 0;
  int err = ReadFully(file, offset, buffer, size, &got);
  return err != 0 || got != size ? Changed(path, err) : Status::Ok();
}

// Reads the `size` bytes at `offset` through `chunk`, a chunk at a time, and
// hands each to `take(done, bytes, n)`: the first status that is not ok,
// of a read or of `take`, ends the reading.
template <class Take>
Status ReadInChunks(File& file, const std::string& path, uint64_t offset, uint64_t size, std::vector<char>& chunk,
                    Take take) {
  for (uint64_t done = 0; done < size;) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - done));
    Status status = ReadWhole(file, path, offset + done, chunk.data(), n);
    if (status.ok()) status = take(done, chunk.data(), n);
    if (!status.ok()) return status;
    done += n;
  }
  return Status::Ok();
}

// Whether the `size` bytes at `offset` hash to `expected` from `hash` on.
Status ChecksumMatches(File& file, const std::string& path, uint32_t version, uint64_t offset, uint64_t size,
                       uint32_t hash, uint32_t expected, std::vector<char>& chunk, bool* matches) {
  Status status = ReadInChunks(file, path, offset, size, chunk, [&](uint64_t, const char* bytes, size_t n) {
    hash = Continue(version, hash, bytes, n);
    return Status::Ok();
  });
  if (!status.ok()) return status;
  *matches = hash == expected;
  return Status::Ok();
}

// One entry of a batch: whole pages within the recorded table, and none
// that would change what the recorded layout fixes. Its bytes are read
// chunk by chunk.
Status CheckEntry(File& file, const std::string& path, Scan* scan, uint64_t offset, uint64_t data_at, uint64_t size,
                  std::vector<char>& chunk) {
  std::string where = "an entry at offset " + std::to_string(offset);
  if (offset > scan->table_size || size > scan->table_size - offset) {
    return Refused(path, where + " reaches past the end of the " + std::to_string(scan->table_size) + "-byte table");
  }
  if (size == 0 || offset % kPage != 0 || (size % kPage != 0 && offset + size != scan->table_size)) {
    return Refused(path, where + " is not made of whole pages");
  }
  Status status = ReadInChunks(file, path, data_at, size, chunk, [&](uint64_t done, const char* bytes, size_t n) {
    std::string conflict = scan->layout.PageConflict(offset + done, bytes, n);
    return conflict.empty() ? Status::Ok() : Refused(path, where + " disagrees with the table: " + conflict);
  });
  if (status.ok() && offset == 0) scan->holds_header_page = true;
  return status;
}

Status CheckEntries(File& file, const std::string& path, Scan* scan, const Batch& batch, uint32_t count,
                    std::vector<char>& chunk) {
  uint64_t pos = 0;
  uint32_t entries = 0;
  while (pos < batch.size) {
    if (batch.size - pos < kEntryHeaderSize) break;
    char entry[kEntryHeaderSize];
    Status status = ReadWhole(file, path, batch.offset + pos, entry, sizeof entry);
    if (!status.ok()) return status;
    uint64_t offset = Load64(entry);
    uint32_t size = Load(&entry[8]);
    pos += kEntryHeaderSize;
    if (size > batch.size - pos) break;
    status = CheckEntry(file, path, scan, offset, batch.offset + pos, size, chunk);
    if (!status.ok()) return status;
    pos += size;
    ++entries;
  }
  if (pos != batch.size || entries != count || count == 0) {
    return Refused(path, "a batch's entries do not add up to its length");
  }
  return Status::Ok();
}

bool AllZero(const char* bytes, size_t size) {
  return std::all_of(bytes, bytes + size, [](char c) { return c == 0; });
}

// A refusal's reason for a header field this engine does not know.
std::string Unknown(const std::string& what) {
  return "it was written with " + what + ", which this engine does not know";
}

// Reads the file header and the recorded layout. *failed tells why a header
// cannot be trusted when it cannot: an empty file, first bytes all zero, or
// the magic with a header cut short or failing its checksum. Whether that
// is a creation torn by a power cut the caller decides, from what follows
// the header's page. Anything else that is not a journal is in the way.
Status ScanHeader(File& file, const std::string& path, uint64_t file_size, Scan* scan, std::string* failed) {
  char fixed[kTornCreationProbe];
  size_t got = 0;
  if (int err = ReadFully(file, 0, fixed, sizeof fixed, &got)) return ReadFailure(path, err);
  if (got == 0) {
    *failed = "it is empty";
    return Status::Ok();
  }
  if (AllZero(fixed, got)) {
    *failed = "its first " + std::to_string(got) + " bytes are zero";
    return Status::Ok();
  }
  if (got < sizeof kMagic || std::memcmp(fixed, kMagic, sizeof kMagic) != 0) {
    return MakeError(Code::kJournalRefused, 0,
                     path + " is in the way of the table's journal but is not one; move it away");
  }
  *failed = "its header is cut short";
  if (got < kVersionOffset + 4) return Status::Ok();
  uint32_t version = Load(&fixed[kVersionOffset]);
  if (!IsKnownFormat(version)) {
    failed->clear();
    return Refused(path, Unknown("format " + std::to_string(version)));
  }
  size_t fixed_size = version >= kFirstFormatNamingTheFile ? kFileHeaderSize : kFileHeaderSizeWithoutIdentity;
  if (got < fixed_size) return Status::Ok();
  uint32_t recorded_length = Load(&fixed[kRecordedLengthOffset]);
  if (fixed_size + uint64_t{recorded_length} > file_size) return Status::Ok();
  if (recorded_length > format::kMaxHeaderLength) {
    *failed =
        "its header records a table header of " + std::to_string(recorded_length) + " bytes, more than one can hold";
    return Status::Ok();
  }
  *failed = "its header fails its checksum";
  std::vector<uint8_t> recorded(recorded_length);
  if (int err = ReadFully(file, fixed_size, reinterpret_cast<char*>(recorded.data()), recorded.size(), &got)) {
    return ReadFailure(path, err);
  }
  if (got < recorded.size()) return Status::Ok();
  if (HeaderChecksum(version, fixed, fixed_size, reinterpret_cast<const char*>(recorded.data()), recorded.size()) !=
      Load(&fixed[kFileChecksumOffset])) {
    return Status::Ok();
  }
  failed->clear();

  if (uint32_t page_size = Load(&fixed[kPageSizeOffset]); page_size != kPage) {
    return Refused(path, Unknown("pages of " + std::to_string(page_size) + " bytes"));
  }
  scan->version = version;
  scan->nonce = Load(&fixed[kNonceOffset]);
  scan->table_size = Load64(&fixed[kTableSizeOffset]);
  if (version >= kFirstFormatNamingTheFile) {
    uint32_t flags = Load(&fixed[kFlagsOffset]);
    scan->inode = Load64(&fixed[kInodeOffset]);
    scan->inode_is_file_index = (flags & kInodeIsFileIndex) != 0;
    scan->has_birth_time = (flags & kHasBirthTime) != 0;
    scan->birth_seconds = static_cast<int64_t>(Load64(&fixed[kBirthSecondsOffset]));
    scan->birth_nanoseconds = Load(&fixed[kBirthNanosecondsOffset]);
    scan->has_generation = (flags & kHasGeneration) != 0;
    scan->generation = Load(&fixed[kGenerationOffset]);
  }
  Status status = LayoutFromHeader(path, recorded, scan->table_size, &scan->layout);
  if (!status.ok()) {
    return Refused(path, "the table layout it records is not a readable table (" + status.message + ")");
  }
  scan->first_batch = PageCeil(fixed_size + recorded_length);
  return Status::Ok();
}

// The first page boundary after the first page that starts with a batch's
// mark, or 0. The header that would say where batches start has failed, so
// every boundary is looked at.
Status FirstBatchMark(File& file, const std::string& path, uint64_t file_size, uint64_t* found) {
  *found = 0;
  std::vector<char> chunk(kChunkSize);
  for (uint64_t at = kPage; at + 4 <= file_size; at += chunk.size()) {
    size_t got = 0;
    if (int err = ReadFully(file, at, chunk.data(), chunk.size(), &got)) return ReadFailure(path, err);
    for (size_t page = 0; page + 4 <= got; page += kPage) {
      if (Load(&chunk[page]) == kBatchMagic) {
        *found = at + page;
        return Status::Ok();
      }
    }
    if (got < chunk.size()) break;
  }
  return Status::Ok();
}

// The sealed batches after a header that passed, each checked.
Status ScanBatches(File& file, const std::string& path, uint64_t file_size, Scan* scan) {
  std::vector<char> chunk(kChunkSize);
  uint64_t pos = scan->first_batch;
  for (;;) {
    char batch[kBatchHeaderSize];
    size_t got = 0;
    if (int err = ReadFully(file, pos, batch, sizeof batch, &got)) return ReadFailure(path, err);
    if (got < sizeof batch || Load(batch) != kBatchMagic) break;
    uint32_t size = Load(&batch[8]);
    // Every batch is written into space the file already has, so a size
    // beyond the file was not written by this engine: nothing is read for it.
    uint64_t room = file_size > pos + kBatchHeaderSize ? file_size - pos - kBatchHeaderSize : 0;
    if (size > kMaxBatchData || size > room) {
      return Refused(path, "a batch at offset " + std::to_string(pos) + " declares " + std::to_string(size) +
                               " bytes, more than the file holds");
    }
    // A batch that fails here was being written when the process stopped:
    // the table bytes it covers were not touched yet.
    bool sealed = false;
    Status status =
        ChecksumMatches(file, path, scan->version, pos + kBatchHeaderSize, size,
                        BatchChecksumStart(scan->version, scan->nonce, batch), Load(&batch[12]), chunk, &sealed);
    if (!status.ok()) return status;
    if (!sealed) break;
    Batch found{pos + kBatchHeaderSize, size};
    status = CheckEntries(file, path, scan, found, Load(&batch[4]), chunk);
    if (!status.ok()) return status;
    scan->batches.push_back(found);
    pos = PageCeil(pos + kBatchHeaderSize + size);
  }
  scan->hot = !scan->batches.empty();
  return Status::Ok();
}

// A journal whose header failed is a torn creation, and no journal, only
// while nothing after its first page marks a batch: the header is synced
// before the journal gets its name, so one that fails beside a batch was
// damaged after it was written, and what the batch holds may be needed.
Status ScanJournal(File& file, const std::string& path, uint64_t file_size, Scan* scan) {
  std::string failed;
  Status status = ScanHeader(file, path, file_size, scan, &failed);
  if (!status.ok()) return status;
  if (failed.empty()) return ScanBatches(file, path, file_size, scan);
  uint64_t mark = 0;
  status = FirstBatchMark(file, path, file_size, &mark);
  if (!status.ok() || mark == 0) return status;
  return Refused(path, failed + ", and a batch starts at offset " + std::to_string(mark) + ": it is no torn creation");
}

// A playback that failed can be done again from the start: it rewrites
// every page from the journal, which stays, before it syncs once more.
Status Unrestored(Status status) {
  status.retryable = true;
  return status;
}

// Newest batch first, so pages journaled twice end with their oldest value.
// Nothing is written beyond `table_size`: the engine never extends a table.
Status Apply(File& journal, const std::string& path, const Scan& scan, File& table, uint64_t table_size) {
  std::vector<char> chunk(kChunkSize);
  auto unreadable = [&path](int err) {
    return MakeError(Code::kReadFailed, err, "the journal " + path + " changed or ended while it was played back");
  };
  for (auto batch = scan.batches.rbegin(); batch != scan.batches.rend(); ++batch) {
    for (uint64_t pos = 0; pos < batch->size;) {
      char entry[kEntryHeaderSize];
      size_t got = 0;
      int err = ReadFully(journal, batch->offset + pos, entry, sizeof entry, &got);
      if (err != 0 || got != sizeof entry) return unreadable(err);
      uint64_t offset = Load64(entry);
      uint32_t size = Load(&entry[8]);
      pos += kEntryHeaderSize;
      uint64_t within = offset >= table_size ? 0 : std::min<uint64_t>(size, table_size - offset);
      for (uint64_t done = 0; done < within;) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), within - done));
        err = ReadFully(journal, batch->offset + pos + done, chunk.data(), n, &got);
        if (err != 0 || got != n) return unreadable(err);
        if (int write_err = WriteFully(table, offset + done, chunk.data(), n)) {
          return Unrestored(
              MakeError(Code::kWriteFailed, write_err, "cannot restore the table from the journal " + path));
        }
        done += n;
      }
      pos += size;
    }
  }
  if (int err = table.Sync()) {
    return Unrestored(MakeError(Code::kWriteFailed, err, "cannot make the table restored from " + path + " durable"));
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
Status OpenExisting(Env* env, const std::string& path, const FileStatus& table, std::unique_ptr<File>* file,
                    uint64_t* size) {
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
    return Refused(path, "its owner (user " + std::to_string(journal.uid) + ") could not have written the table");
  }
  *size = journal.size;
  return Status::Ok();
}

std::string BirthText(int64_t seconds, uint32_t nanoseconds) {
  std::string fraction = std::to_string(nanoseconds);
  return std::to_string(seconds) + "." + std::string(9 - std::min<size_t>(9, fraction.size()), '0') + fraction;
}

std::string FileNumberText(bool file_index, uint64_t number) {
  return (file_index ? "file index " : "inode number ") + std::to_string(number);
}

// What differs between the file a journal of format 3 or 4 was made for
// and the table's file, "" when nothing does: the inode number, and the
// birth time and inode generation where both the journal and the file
// system have them.
std::string IdentityDifference(const Scan& scan, const FileStatus& table) {
  if (scan.inode_is_file_index != table.inode_is_file_index) {
    return "it was made on another system, for the file with " + FileNumberText(scan.inode_is_file_index, scan.inode) +
           ", and the table is " + FileNumberText(table.inode_is_file_index, table.inode);
  }
  if (scan.inode != table.inode) {
    return "it was made for the file with " + FileNumberText(scan.inode_is_file_index, scan.inode) +
           ", and the table is " + FileNumberText(table.inode_is_file_index, table.inode);
  }
  if (scan.has_birth_time && table.has_birth_time &&
      (scan.birth_seconds != table.birth_seconds || scan.birth_nanoseconds != table.birth_nanoseconds)) {
    return "it was made for a file created at " + BirthText(scan.birth_seconds, scan.birth_nanoseconds) +
           ", and the table was created at " + BirthText(table.birth_seconds, table.birth_nanoseconds);
  }
  if (scan.has_generation && table.has_generation && scan.generation != table.generation) {
    return "it was made for the file of inode generation " + std::to_string(scan.generation) +
           ", and the table is of inode generation " + std::to_string(table.generation) +
           " (a file made anew under the same inode number)";
  }
  return "";
}

// A hot journal is played back only onto the file it was made for, and
// only when a table header that can be read agrees with the one it
// records. A garbage header (a power cut) is left to the journal; a journal
// of format 2, which names no file, must then hold the header page itself.
Status CheckBelongs(const std::string& path, const std::string& table_path, const Scan& scan, File& table,
                    const FileStatus& table_status, Journal::Checks checks) {
  if (scan.table_size != table_status.size) {
    return NotForThisTable(path, table_path,
                           "it was made for a table of " + std::to_string(scan.table_size) +
                               " bytes, and the table has " + std::to_string(table_status.size),
                           false);
  }
  if (scan.version >= kFirstFormatNamingTheFile && checks == Journal::Checks::kAll) {
    std::string difference = IdentityDifference(scan, table_status);
    if (!difference.empty()) return NotForThisTable(path, table_path, difference, true);
  }
  Layout current;
  Status readable = ReadHeader(table, table_path, table_status.size, &current);
  if (readable.code == Code::kReadFailed) return readable;
  if (readable.ok()) {
    std::string difference = HeaderDifference(current, scan.layout);
    if (!difference.empty()) {
      return NotForThisTable(path, table_path,
                             "the table's header differs from the one the journal records in " + difference, false);
    }
  } else if (scan.version < kFirstFormatNamingTheFile && !scan.holds_header_page) {
    return NotForThisTable(path, table_path,
                           "it names no table file, and the table's header, which is not readable, "
                           "is not among its pages",
                           false);
  }
  return Status::Ok();
}

// Opens, checks and scans the journal at `path`, if there is one; a hot
// one must belong to the table.
Status ScanExisting(Env* env, const std::string& path, const std::string& table_path, File& table,
                    const FileStatus& table_status, Journal::Checks checks, std::unique_ptr<File>* file, Scan* scan) {
  uint64_t size = 0;
  Status status = OpenExisting(env, path, table_status, file, &size);
  if (!status.ok() || *file == nullptr) return status;
  status = ScanJournal(**file, path, size, scan);
  if (!status.ok() || !scan->hot) return status;
  return CheckBelongs(path, table_path, *scan, table, table_status, checks);
}

// Letter case aside, as a file system that ignores it compares names.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The temporary name a journal is made under.
std::string CreationPath(const std::string& path) { return path + "-new"; }

std::vector<char> FileHeader(const Layout& layout, const FileStatus& table, uint32_t nonce) {
  std::vector<char> header(kFileHeaderSize + layout.header.size());
  std::memcpy(header.data(), kMagic, sizeof kMagic);
  Store(&header[kVersionOffset], kFormatVersion);
  Store(&header[kNonceOffset], nonce);
  Store64(&header[kTableSizeOffset], layout.file_size);
  Store(&header[kPageSizeOffset], kPage);
  Store(&header[kRecordedLengthOffset], static_cast<uint32_t>(layout.header.size()));
  Store(&header[kFlagsOffset], (table.has_birth_time ? kHasBirthTime : 0) |
                                   (table.has_generation ? kHasGeneration : 0) |
                                   (table.inode_is_file_index ? kInodeIsFileIndex : 0));
  Store64(&header[kInodeOffset], table.inode);
  Store64(&header[kBirthSecondsOffset], static_cast<uint64_t>(table.birth_seconds));
  Store(&header[kBirthNanosecondsOffset], table.birth_nanoseconds);
  Store(&header[kGenerationOffset], table.generation);
  std::memcpy(&header[kFileHeaderSize], layout.header.data(), layout.header.size());
  Store(&header[kFileChecksumOffset],
        HeaderChecksum(kFormatVersion, header.data(), kFileHeaderSize, &header[kFileHeaderSize], layout.header.size()));
  return header;
}

// The journal holds the table's old bytes: it may reveal no more than the
// table does. Its group can be the table's only where we may set it.
int TakeTablesAccess(File& file, const FileStatus& table) {
  uint32_t mode = table.mode & kPermissionBits;
  int err = file.ChangeOwner(table.uid, table.gid);
  if (err == EPERM) err = file.ChangeOwner(-1, table.gid);
  if (err == EPERM) {
    mode &= ~kGroupBits;
    err = 0;
  }
  return err != 0 ? err : file.ChangeMode(mode);
}

}  // namespace

// A file left at the temporary name by a run that stopped while it made a
// journal is removed: a regular file of the running user or root that is
// empty, all zero, starts with the magic and marks no batch after its first
// page, or is no longer than the header a journal for this table starts
// with (the page a power cut may fill with garbage). Anything else stays,
// and the journal cannot be made.
bool Journal::RemoveLeftover(Env* env, const std::string& path, uint64_t header_bytes) {
  std::unique_ptr<File> file;
  if (env->Open(path, Env::OpenMode::kReadOnlyNoLink, &file) != 0) return false;
  FileStatus status;
  if (file->Stat(&status) != 0 || !status.regular) return false;
  if (status.uid != 0 && status.uid != env->UserId()) return false;
  if (status.size > PageCeil(header_bytes)) {
    std::vector<char> chunk(kChunkSize);
    for (uint64_t done = 0; done < status.size;) {
      size_t got = 0;
      if (ReadFully(*file, done, chunk.data(), chunk.size(), &got) != 0 || got == 0) return false;
      if (done == 0 && got >= sizeof kMagic && std::memcmp(chunk.data(), kMagic, sizeof kMagic) == 0) {
        uint64_t mark = 0;
        if (!FirstBatchMark(*file, path, status.size, &mark).ok() || mark != 0) return false;
        break;
      }
      if (!AllZero(chunk.data(), got)) return false;
      done += got;
    }
  }
  file.reset();
  return env->Remove(path) == 0;
}

uint64_t Journal::HeaderBytes(uint64_t table_header_length) { return kFileHeaderSize + table_header_length; }

Status Journal::FindCandidates(Env* env, const std::string& table_path, std::vector<std::string>* journals,
                               std::vector<std::string>* creations) {
  const std::string dir = DirectoryOf(table_path);
  const size_t slash = LastSeparator(table_path);
  const std::string name = slash == std::string::npos ? table_path : table_path.substr(slash + 1);
  const std::string journal = PathFor(name);
  const std::string prefix = slash == std::string::npos ? "" : table_path.substr(0, slash + 1);
  std::vector<std::string> names;
  if (int err = env->ListDirectory(dir, &names)) {
    // A journal's creation and removal are made durable through the
    // directory, so one that cannot be read could not hold a journal safely.
    return MakeError(Code::kOpenFailed, err, "cannot look for the journal of " + table_path + " in " + dir);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& entry : names) {
    if (SameIgnoringCase(entry, journal)) journals->push_back(prefix + entry);
    if (SameIgnoringCase(entry, CreationPath(journal))) creations->push_back(prefix + entry);
  }
  return Status::Ok();
}

bool Journal::HoldsABatch(Env* env, const std::string& path) {
  std::unique_ptr<File> file;
  FileStatus status;
  if (env->Open(path, Env::OpenMode::kReadOnlyNoLink, &file) != 0 || file->Stat(&status) != 0 || !status.regular) {
    return false;
  }
  Scan scan;
  std::string failed;
  if (!ScanHeader(*file, path, status.size, &scan, &failed).ok() || !failed.empty()) return false;
  char mark[4];
  size_t got = 0;
  return ReadFully(*file, scan.first_batch, mark, sizeof mark, &got) == 0 && got == sizeof mark &&
         Load(mark) == kBatchMagic;
}

Journal::Journal(Env* env, std::string path, std::unique_ptr<File> file, uint32_t nonce, uint64_t first_batch)
    : env_(env), path_(std::move(path)), file_(std::move(file)), nonce_(nonce), end_(first_batch) {}

Status Journal::Create(Env* env, const std::string& path, const Layout& layout, const FileStatus& table,
                       std::unique_ptr<Journal>* out) {
  // Written and synced under a name of its own first: the journal's name
  // never shows a header that a power cut could have torn.
  const std::string creation = CreationPath(path);
  const std::vector<char> header = FileHeader(layout, table, std::random_device{}());
  std::unique_ptr<File> file;
  int err = env->Open(creation, Env::OpenMode::kCreateNew, &file);
  if (err == EEXIST && RemoveLeftover(env, creation, header.size())) {
    err = env->Open(creation, Env::OpenMode::kCreateNew, &file);
  }
  if (err != 0) {
    Status status = MakeError(Code::kWriteFailed, err, "cannot create the journal " + creation);
    status.retryable = true;
    return status;
  }
  const std::string* left = &creation;
  try {
    std::string failed = "cannot write the journal " + creation;
    err = TakeTablesAccess(*file, table);
    if (err == 0) err = WriteFully(*file, 0, header.data(), header.size());
    if (err == 0 && (err = file->Sync()) != 0) failed = "cannot make the journal " + creation + " durable";
    if (err == 0 && (err = env->RenameNew(creation, path)) != 0) {
      failed = "cannot rename the journal " + creation + " to " + path;
    }
    if (err == 0) {
      left = &path;
      if ((err = env->SyncDir(DirectoryOf(path))) != 0) {
        failed = "cannot make the creation of the journal " + path + " durable";
      }
    }
    if (err != 0) {
      file.reset();
      // Nothing in the table depends on it yet.
      Status status = MakeError(Code::kWriteFailed, err, failed);
      status.retryable = env->Remove(*left) == 0;
      return status;
    }
    out->reset(new Journal(env, path, std::move(file), Load(&header[kNonceOffset]), PageCeil(header.size())));
  } catch (const std::bad_alloc&) {
    // Out of memory on the way: the journal goes, as after any failure here.
    file.reset();
    env->Remove(*left);
    throw;
  }
  return Status::Ok();
}

char* PageBatch::Add(uint64_t offset, size_t size) {
  size_t at = used_;
  used_ += kEntryHeaderSize + size;
  // Grown, never shrunk; the entries so far go along.
  if (capacity_ < used_) {
    PageBuffer grown = PageAligned(kLead + used_);
    if (buffer_ != nullptr) std::memcpy(grown.get() + kLead, bytes(), at);
    buffer_ = std::move(grown);
    capacity_ = used_;
  }
  char* batch = bytes();
  Store64(&batch[at], offset);
  Store(&batch[at + 8], static_cast<uint32_t>(size));
  Store(&batch[at + 12], 0);
  ++entries_;
  return &batch[at + kEntryHeaderSize];
}

Status Journal::Append(PageBatch& pages) {
  char* batch = pages.bytes();
  size_t batch_size = pages.used_;
  size_t data_size = batch_size - kBatchHeaderSize;
  Store(&batch[0], kBatchMagic);
  Store(&batch[4], pages.entries_);
  Store(&batch[8], static_cast<uint32_t>(data_size));
  Store(&batch[12], Crc32c(BatchChecksumStart(kFormatVersion, nonce_, batch), batch + kBatchHeaderSize, data_size));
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
    return MakeError(Code::kWriteFailed, sync_err, "cannot make the journal " + path_ + " durable");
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

Status Journal::SyncRemoval(Env* env, const std::string& path) {
  if (int err = env->SyncDir(DirectoryOf(path))) {
    Status status = MakeError(Code::kCommitFailed, err, "cannot make the removal of the journal " + path + " durable");
    status.retryable = true;  // a directory sync on a fresh descriptor proves it anew
    return status;
  }
  return Status::Ok();
}

Status Journal::Recover(Env* env, const std::string& path, const std::string& table_path, File& table,
                        const FileStatus& table_status, Checks checks) {
  std::unique_ptr<File> file;
  Scan scan;
  Status status = ScanExisting(env, path, table_path, table, table_status, checks, &file, &scan);
  if (!status.ok() || file == nullptr) return status;
  if (scan.hot) {
    status = Apply(*file, path, scan, table, table_status.size);
    if (!status.ok()) return status;
  }
  file.reset();
  status = RemoveFile(env, path);
  return status.ok() ? SyncRemoval(env, path) : status;
}

Status Journal::CheckNoneHot(Env* env, const std::string& path, const std::string& table_path, File& table,
                             const FileStatus& table_status) {
  std::unique_ptr<File> file;
  Scan scan;
  Status status = ScanExisting(env, path, table_path, table, table_status, Checks::kAll, &file, &scan);
  if (!status.ok()) return status;
  if (scan.hot) {
    return MakeError(
        Code::kJournalRefused, 0,
        table_path + " has an unfinished transaction in " + path + "; open it for exclusive use once to roll it back");
  }
  return Status::Ok();
}

Status Journal::Describe(Env* env, const std::string& path, std::string* text) {
  std::unique_ptr<File> file;
  FileStatus status;
  if (int err = env->Open(path, Env::OpenMode::kReadOnlyNoLink, &file)) {
    return MakeError(Code::kOpenFailed, err, "cannot open the journal " + path);
  }
  if (int err = file->Stat(&status)) return MakeError(Code::kOpenFailed, err, "cannot examine " + path);
  if (!status.regular) return MakeError(Code::kOpenFailed, 0, path + " is not a regular file");
  char fixed[kFileHeaderSize] = {};
  size_t got = 0;
  if (int err = ReadFully(*file, 0, fixed, sizeof fixed, &got)) return ReadFailure(path, err);
  std::string& out = *text;
  out = "journal: " + path + "\nsize: " + std::to_string(status.size) + " bytes\n";
  const bool magic = got >= sizeof kMagic && std::memcmp(fixed, kMagic, sizeof kMagic) == 0;
  const uint32_t version = Load(&fixed[kVersionOffset]);
  const bool named = version >= kFirstFormatNamingTheFile;
  if (magic && got >= kFileHeaderSize) {
    const uint32_t flags = Load(&fixed[kFlagsOffset]);
    out += "format: " + std::to_string(version) + "\nnonce: " + std::to_string(Load(&fixed[kNonceOffset])) +
           "\ntable size: " + std::to_string(Load64(&fixed[kTableSizeOffset])) +
           " bytes\npage size: " + std::to_string(Load(&fixed[kPageSizeOffset])) +
           " bytes\nrecorded table header: " + std::to_string(Load(&fixed[kRecordedLengthOffset])) + " bytes\n";
    if (named) {
      out += "table file: " + FileNumberText((flags & kInodeIsFileIndex) != 0, Load64(&fixed[kInodeOffset]));
      out += (flags & kHasBirthTime) != 0
                 ? ", created at " + BirthText(static_cast<int64_t>(Load64(&fixed[kBirthSecondsOffset])),
                                               Load(&fixed[kBirthNanosecondsOffset]))
                 : ", no birth time";
      out += (flags & kHasGeneration) != 0 ? ", inode generation " + std::to_string(Load(&fixed[kGenerationOffset]))
                                           : ", no inode generation";
      out += "\n";
    } else {
      out += "table file: not named (format 2)\n";
    }
  } else {
    out += magic ? "format: header cut short\n" : "format: not a journal (no magic at its start)\n";
  }
  Scan scan;
  Status checked = ScanJournal(*file, path, status.size, &scan);
  if (!checked.ok() && checked.code != Code::kJournalRefused) return checked;
  std::string failed;
  Scan header_only;
  const bool header_passes = ScanHeader(*file, path, status.size, &header_only, &failed).ok() && failed.empty();
  const bool known = IsKnownFormat(version);
  out += "header checksum: " +
         (!failed.empty()    ? failed
          : !magic || !known ? "not checked"
                             : std::string("good")) +
         "\n";

  // Every batch whose mark stands where one may start: after a header that
  // passed, from its first batch on; otherwise at any page boundary.
  const uint32_t nonce = Load(&fixed[kNonceOffset]);
  const uint32_t sum_version = magic && version != 0 ? version : kFormatVersion;
  std::vector<char> chunk(kChunkSize);
  int batches = 0;
  for (uint64_t pos = header_passes ? header_only.first_batch : kPage; pos + kBatchHeaderSize <= status.size;) {
    char batch[kBatchHeaderSize];
    if (int err = ReadFully(*file, pos, batch, sizeof batch, &got)) return ReadFailure(path, err);
    if (got < sizeof batch || Load(batch) != kBatchMagic) {
      if (header_passes) break;
      pos += kPage;
      continue;
    }
    ++batches;
    const uint32_t entries = Load(&batch[4]);
    const uint32_t size = Load(&batch[8]);
    out += "batch at offset " + std::to_string(pos) + ": " + std::to_string(entries) + " entries, " +
           std::to_string(size) + " bytes";
    if (pos + kBatchHeaderSize + size > status.size) {
      out += ", more than the file holds\n";
      break;
    }
    bool sealed = false;
    Status sum = ChecksumMatches(*file, path, sum_version, pos + kBatchHeaderSize, size,
                                 BatchChecksumStart(sum_version, nonce, batch), Load(&batch[12]), chunk, &sealed);
    if (!sum.ok()) return sum;
    out += sealed ? ", sealed\n" : ", checksum fails (torn)\n";
    for (uint64_t at = 0; at + kEntryHeaderSize <= size;) {
      char entry[kEntryHeaderSize];
      if (int err = ReadFully(*file, pos + kBatchHeaderSize + at, entry, sizeof entry, &got)) {
        return ReadFailure(path, err);
      }
      const uint32_t bytes = Load(&entry[8]);
      out += "  pages at " + std::to_string(Load64(entry)) + ", " + std::to_string(bytes) + " bytes\n";
      at += kEntryHeaderSize + uint64_t{bytes};
    }
    pos = PageCeil(pos + kBatchHeaderSize + size);
  }
  if (batches == 0) out += "batches: none\n";
  if (!checked.ok()) {
    out += "checks: fails: " + checked.message + "\n";
  } else if (header_passes) {
    out += scan.hot ? "checks: passed; it holds " + std::to_string(scan.batches.size()) +
                          " sealed batches to play back (its table is compared when it is applied)\n"
                    : "checks: passed; no sealed batch: nothing to play back\n";
  } else {
    out += "checks: a torn creation, holding nothing to play back\n";
  }
  return Status::Ok();
}

}  // namespace corvane::dbf
