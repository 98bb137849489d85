#include "baselines.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "dbf/format.h"
#include "dbf/page_buffer.h"
#include "sync_path.h"

namespace aging_bench {
namespace {

namespace format = corvane::dbf::format;
using corvane::dbf::PageAligned;
using corvane::dbf::PageBuffer;

constexpr uint64_t kPageSize = corvane::dbf::kBufferPageSize;

constexpr size_t kBlockBytes = size_t{1} << 20;
// The crash-safe patch's blocks are the engine's windows: one journal batch
// and its sync for each.
constexpr size_t kBatchBlockBytes = size_t{10} << 20;
constexpr size_t kBatchHeaderSize = 32;  // a batch's own bytes before its pages, as the engine's
constexpr size_t kJournalHeaderSize = 512;
constexpr const char* kAgingFields[] = {"CURRENT", "THIRTY", "SIXTY", "NINETY", "ONE_TWENT"};

// The bytes one patched field gets.
struct FieldPatch {
  size_t offset = 0;  // within the record
  std::string zero;   // a formatted 0 of the field's width
};

// Filled by ReadLayout and complete only when that returned true. The file size comes from fstat,
// not from the header, and caps the last page saved to the journal.
struct Layout {
  uint64_t file_size = 0;
  uint32_t record_count = 0;
  uint32_t header_length = 0;
  uint32_t record_length = 0;
  FieldPatch units;
  std::vector<FieldPatch> aging;
};

// One pread with no retry: a short count, as at the end of the file, is a failure. The explicit
// offset leaves the descriptor's position out of play.
bool ReadAll(int fd, void* out, size_t size, uint64_t offset) {
  return pread(fd, out, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

bool WriteAll(int fd, const void* bytes, size_t size, uint64_t offset) {
  return pwrite(fd, bytes, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// A write, then started on its way to the disk, so that the sync after it
// waits for less.
bool WriteAndStart(int fd, const void* bytes, size_t size, uint64_t offset) {
  return WriteAll(fd, bytes, size, offset) &&
         sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE) == 0;
}

// Finds the six fields in the header: two reads, as the engine makes.
bool ReadLayout(int fd, Layout* layout) {
  struct stat status {};
  uint8_t head[format::kHeaderSize];
  if (fstat(fd, &status) != 0 || !ReadAll(fd, head, sizeof head, 0)) return false;
  layout->file_size = static_cast<uint64_t>(status.st_size);
  layout->record_count = format::LoadU32(&head[format::kRecordCountOffset]);
  layout->header_length = format::LoadU16(&head[format::kHeaderLengthOffset]);
  layout->record_length = format::LoadU16(&head[format::kRecordLengthOffset]);
  // Guards the arithmetic that follows: a shorter header would wrap the subtraction below, and a
  // zero record length would divide by zero in ForEachBlock.
  if (layout->header_length <= format::kHeaderSize || layout->record_length == 0) return false;
  std::vector<uint8_t> descriptors(layout->header_length - format::kHeaderSize);
  if (!ReadAll(fd, descriptors.data(), descriptors.size(), format::kHeaderSize)) return false;

  bool found_units = false;
  size_t offset = format::kDeletionFlagSize;
  for (size_t at = 0; at + format::kDescriptorSize <= descriptors.size() && descriptors[at] != format::kTerminator;
       at += format::kDescriptorSize) {
    const uint8_t* descriptor = &descriptors[at];
    // A name that fills its whole slot has no terminating NUL, hence the bounded length.
    const std::string name(reinterpret_cast<const char*>(descriptor),
                           strnlen(reinterpret_cast<const char*>(descriptor), format::kFieldNameSize));
    const int width = descriptor[format::kFieldLengthOffset];
    const int decimals = descriptor[format::kFieldDecimalsOffset];
    char zero[260];  // any width a descriptor can give
    // Pads on the left to the field's width: width 10 with 2 decimals gives six spaces and "0.00".
    // One-byte width and decimals make at most 257 characters, so the buffer holds the text and
    // its NUL.
    std::snprintf(zero, sizeof zero, "%*.*f", width, decimals, 0.0);
    const FieldPatch patch{offset, std::string(zero, static_cast<size_t>(width))};
    if (name == "UNITS") {
      layout->units = patch;
      found_units = true;
    }
    for (const char* aging : kAgingFields) {
      if (name == aging) layout->aging.push_back(patch);
    }
    offset += static_cast<size_t>(width);
  }
  // Widths must add up to the record length, or the offsets gathered here could not be relied on
  // to lie where the records have their fields.
  return found_units && layout->aging.size() == std::size(kAgingFields) && offset == layout->record_length;
}

// The job's change to `count` records.
void Patch(const Layout& layout, char* records, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    char* record = records + i * layout.record_length;
    if (record[0] == format::kDeletedFlag) continue;
    char* units = record + layout.units.offset;
    if (std::memchr(units, '-', layout.units.zero.size()) != nullptr) {
      std::memcpy(units, layout.units.zero.data(), layout.units.zero.size());
    }
    for (const FieldPatch& aging : layout.aging)
      std::memcpy(record + aging.offset, aging.zero.data(), aging.zero.size());
  }
}

// Today's date as the header holds it.
void StampDate(uint8_t date[format::kDateSize]) {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  date[0] = static_cast<uint8_t>(today.tm_year);
  date[1] = static_cast<uint8_t>(today.tm_mon + 1);
  date[2] = static_cast<uint8_t>(today.tm_mday);
}

bool StampToday(int fd) {
  uint8_t date[format::kDateSize];
  StampDate(date);
  return WriteAll(fd, date, sizeof date, format::kDateOffset);
}

// "a/b.dbf" gives "a", "b.dbf" gives "." and "/b.dbf" gives "/"; the root needs its own case
// because the substring would be empty.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The blocks of whole records the table is worked through, as the engine's
// window: the first record and the count of each.
template <class F>
bool ForEachBlock(const Layout& layout, F f, size_t block_bytes = kBlockBytes) {
  const uint32_t per_block = static_cast<uint32_t>(block_bytes / layout.record_length);
  for (uint32_t first = 0; first < layout.record_count; first += per_block) {
    const uint32_t count = std::min(per_block, layout.record_count - first);
    if (!f(layout.header_length + uint64_t{first} * layout.record_length, size_t{count})) return false;
  }
  return true;
}

// A new file under `path` + "-new", its header written, for `path`.
int CreateUnderTemporaryName(const std::string& path) {
  const std::string creation = path + "-new";
  const int fd = open(creation.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  const char header[kJournalHeaderSize] = "aging-bench journal";
  if (!WriteAll(fd, header, sizeof header, 0)) {
    close(fd);
    unlink(creation.c_str());
    return -1;
  }
  return fd;
}

// The file made by CreateUnderTemporaryName() synced and durable under `path`.
bool SyncAndRename(int fd, const std::string& path) {
  const std::string creation = path + "-new";
  if (fdatasync(fd) != 0 || renameat2(AT_FDCWD, creation.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0 ||
      !SyncPath(DirectoryOf(path))) {
    unlink(creation.c_str());
    return false;
  }
  return true;
}

// An empty journal, durable under its own name before any batch goes in.
int CreateJournal(const std::string& path) {
  const int fd = CreateUnderTemporaryName(path);
  if (fd >= 0 && !SyncAndRename(fd, path)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool CrashSafeBlocks(int table, const Layout& layout, int journal) {
  const PageBuffer records = PageAligned(kBatchBlockBytes);
  // The batch's own bytes end where its first page begins, on a page boundary.
  const PageBuffer batch_buffer = PageAligned(kPageSize + kPageSize + kBatchBlockBytes + 2 * kPageSize);
  char* const batch = batch_buffer.get() + kPageSize - kBatchHeaderSize;
  uint64_t journal_end = kPageSize;
  const uint64_t records_end = layout.header_length + uint64_t{layout.record_count} * layout.record_length;
  return ForEachBlock(
      layout,
      [&](uint64_t offset, size_t count) {
        const size_t bytes = count * layout.record_length;
        if (!ReadAll(table, records.get(), bytes, offset)) return false;
        const uint64_t first_page = offset / kPageSize * kPageSize;
        const uint64_t end_page = std::min((offset + bytes + kPageSize - 1) / kPageSize * kPageSize, layout.file_size);
        size_t batch_size = kBatchHeaderSize;
        if (offset + bytes == records_end && first_page != 0) {  // the header's date changes at the end
          if (!ReadAll(table, &batch[batch_size], kPageSize, 0)) return false;
          batch_size += kPageSize;
        }
        const size_t page_bytes = static_cast<size_t>(end_page - first_page);
        if (!ReadAll(table, &batch[batch_size], page_bytes, first_page)) return false;
        batch_size += page_bytes;
        std::memcpy(batch, "BTCH", 4);
        if (!WriteAll(journal, batch, batch_size, journal_end) || fdatasync(journal) != 0) return false;
        journal_end += (batch_size + kPageSize - 1) / kPageSize * kPageSize;
        Patch(layout, records.get(), count);
        return WriteAndStart(table, records.get(), bytes, offset);  // as the engine does
      },
      kBatchBlockBytes);
}

// Where a run of the table's new pages lies in the redo log.
struct RedoEntry {
  uint64_t table_offset = 0;  // a page boundary
  uint64_t log_offset = 0;    // a page boundary
  size_t size = 0;            // whole pages, the last one cut at the table's end
};

// Streams the new pages of every block to the log, each run on a page
// boundary of the log, and appends the entries that say where they go. The
// page a block shares with the block before is taken from that block's
// patched pages, so that the later copy of it holds both patches.
bool StreamNewPages(int table, const Layout& layout, int log, std::vector<RedoEntry>* entries) {
  if (layout.header_length >= kPageSize) return false;  // the date lies in the first block's pages
  const PageBuffer pages = PageAligned(kBlockBytes + 2 * kPageSize);
  const PageBuffer carried = PageAligned(kPageSize);
  uint64_t carried_offset = UINT64_MAX;  // of the page in `carried`
  uint64_t log_end = kPageSize;
  const bool streamed = ForEachBlock(layout, [&](uint64_t offset, size_t count) {
    const size_t bytes = count * layout.record_length;
    const uint64_t first_page = offset / kPageSize * kPageSize;
    const uint64_t end_page = std::min((offset + bytes + kPageSize - 1) / kPageSize * kPageSize, layout.file_size);
    const size_t page_bytes = static_cast<size_t>(end_page - first_page);
    size_t have = 0;
    if (first_page == carried_offset) {
      std::memcpy(pages.get(), carried.get(), kPageSize);
      have = kPageSize;
    }
    if (have < page_bytes && !ReadAll(table, pages.get() + have, page_bytes - have, first_page + have)) return false;
    char* records = pages.get() + (offset - first_page);
    Patch(layout, records, count);
    if (first_page == 0) StampDate(reinterpret_cast<uint8_t*>(pages.get() + format::kDateOffset));
    if (!WriteAndStart(log, pages.get(), page_bytes, log_end)) return false;
    entries->push_back({first_page, log_end, page_bytes});
    log_end += (page_bytes + kPageSize - 1) / kPageSize * kPageSize;
    carried_offset = end_page - kPageSize;
    std::memcpy(carried.get(), pages.get() + (carried_offset - first_page), kPageSize);
    return true;
  });
  const size_t entry_bytes = entries->size() * sizeof(RedoEntry);
  return streamed && WriteAll(log, entries->data(), entry_bytes, log_end);
}

// Copies every run of new pages from the log into the table, in order.
bool ApplyNewPages(int table, int log, const std::vector<RedoEntry>& entries) {
  const PageBuffer pages = PageAligned(kBlockBytes + 2 * kPageSize);
  for (const RedoEntry& entry : entries) {
    if (!ReadAll(log, pages.get(), entry.size, entry.log_offset) ||
        !WriteAndStart(table, pages.get(), entry.size, entry.table_offset)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int ReadOnce(const std::string& table) {
  const int fd = open(table.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  const PageBuffer block = PageAligned(kBlockBytes);
  off_t offset = 0;
  ssize_t n = 0;
  while ((n = pread(fd, block.get(), kBlockBytes, offset)) > 0) offset += n;
  return close(fd) == 0 && n == 0 ? 0 : 1;
}

int PatchBlocks(const std::string& table) {
  const int fd = open(table.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return 1;
  Layout layout;
  const PageBuffer records = PageAligned(kBlockBytes);
  const bool done = ReadLayout(fd, &layout) &&
                    ForEachBlock(layout,
                                 [&](uint64_t offset, size_t count) {
                                   const size_t bytes = count * layout.record_length;
                                   if (!ReadAll(fd, records.get(), bytes, offset)) return false;
                                   Patch(layout, records.get(), count);
                                   return WriteAll(fd, records.get(), bytes, offset);
                                 }) &&
                    StampToday(fd) && fdatasync(fd) == 0;
  return close(fd) == 0 && done ? 0 : 1;
}

int CrashSafePatch(const std::string& table) {
  const int fd = open(table.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return 1;
  Layout layout;
  if (!ReadLayout(fd, &layout)) {
    close(fd);
    return 1;
  }
  const std::string journal_path = table + "-journal";
  const int journal = CreateJournal(journal_path);
  if (journal < 0) {
    close(fd);
    return 1;
  }
  // Removing the journal is the commit point; on a failure it stays, as a
  // crash would leave it.
  const bool done = CrashSafeBlocks(fd, layout, journal) && StampToday(fd) && fdatasync(fd) == 0 &&
                    unlink(journal_path.c_str()) == 0 && close(journal) == 0 && SyncPath(DirectoryOf(journal_path));
  return close(fd) == 0 && done ? 0 : 1;
}

int RedoLogPatch(const std::string& table) {
  const int fd = open(table.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return 1;
  Layout layout;
  const std::string log_path = table + "-redo";
  const int log = ReadLayout(fd, &layout) ? CreateUnderTemporaryName(log_path) : -1;
  if (log < 0) {
    close(fd);
    return 1;
  }
  // The rename is the commit point: before it the table is untouched, after
  // it the log holds every new page. On a failure after it the log stays,
  // as a crash would leave it, to be applied again.
  std::vector<RedoEntry> entries;
  bool done = StreamNewPages(fd, layout, log, &entries);
  if (!done) unlink((log_path + "-new").c_str());
  done = done && SyncAndRename(log, log_path) && ApplyNewPages(fd, log, entries) && fdatasync(fd) == 0 &&
         unlink(log_path.c_str()) == 0 && SyncPath(DirectoryOf(log_path));
  const bool closed = close(log) == 0;
  return close(fd) == 0 && closed && done ? 0 : 1;
}

}  // namespace aging_bench
