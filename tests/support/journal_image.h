// Journal files built byte by byte after doc/table_format.md, for tests
// that plant them beside a table: the engine must treat a journal it did
// not write exactly as the format says, and refuse one that breaks it.
#ifndef CORVANE_TESTS_SUPPORT_JOURNAL_IMAGE_H_
#define CORVANE_TESTS_SUPPORT_JOURNAL_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::dbf::testing {

struct JournalEntry {
  uint64_t offset;
  std::string old_bytes;
};

struct JournalBatch {
  std::vector<JournalEntry> entries;
  // The data length the batch header declares, when it is not the real one.
  std::optional<uint32_t> declared_length = std::nullopt;
};

// The table file a journal records: its inode number, birth time and
// inode generation.
struct TableIdentity {
  uint64_t inode = 0;
  bool has_birth_time = false;
  int64_t birth_seconds = 0;
  uint32_t birth_nanoseconds = 0;
  bool has_generation = false;
  uint32_t generation = 0;
  bool inode_is_file_index = false;  // made on Windows
};

// The identity of the file at `path`, as statx and FS_IOC_GETVERSION report it.
TableIdentity IdentityOf(const std::string& path);

// A journal made for `table` (its size and its header bytes), with sealed,
// correctly summed batches in this order: of the current format for the
// file `identity` names, or of format 2, which names none.
std::string JournalImage(const std::string& table, const std::optional<TableIdentity>& identity,
                         const std::vector<JournalBatch>& batches);

// `journal`, of format 3 or 4, naming the file `identity` instead, its
// header's checksum made to match: a journal as it would have been made
// for another copy of its table.
std::string WithIdentity(std::string journal, const TableIdentity& identity);

// `journal`, of format 3 or 4, with the 32-bit header field at `offset`
// set to `value` and its header's checksum made to match (for format 4
// and any version this engine does not know, CRC32C): a journal whose
// header is sound but says something else.
std::string WithHeaderField(std::string journal, size_t offset, uint32_t value);

// Writes to `path` a journal for `table` with one sealed batch of `copies`
// entries, each the zero bytes from `offset` to the end of the table: a
// batch far larger than the table, written as a sparse file, in format 3.
void WriteZeroPagesJournal(const std::string& path, const std::string& table, const TableIdentity& identity,
                           uint64_t offset, uint32_t copies);

// `table` as a playback of `journal` (format 2, 3 or 4) must leave it: the
// old bytes of every sealed batch before the first that is not, put back
// newest batch first, so that a page journaled twice ends as it was first;
// nothing past the end of the table. `table` as it is where the journal's
// header does not read.
std::string PlayedBack(std::string table, const std::string& journal);

// The page of `table` that starts at `offset`, cut at the end of the file.
std::string PageOf(const std::string& table, uint64_t offset);

}  // namespace corvane::dbf::testing

#endif  // CORVANE_TESTS_SUPPORT_JOURNAL_IMAGE_H_
