// Journal files built byte by byte after doc/table_format.md, for tests
// that plant them beside a table: the engine must treat a journal it did
// not write exactly as the format says, and refuse one that breaks it.
#ifndef CORVANE_TESTS_DBF_JOURNAL_IMAGE_H_
#define CORVANE_TESTS_DBF_JOURNAL_IMAGE_H_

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

// A journal made for `table` (its size and its header bytes), with sealed,
// correctly summed batches in this order.
std::string JournalImage(const std::string& table, const std::vector<JournalBatch>& batches);

// The page of `table` that starts at `offset`, cut at the end of the file.
std::string PageOf(const std::string& table, uint64_t offset);

}  // namespace corvane::dbf::testing

#endif  // CORVANE_TESTS_DBF_JOURNAL_IMAGE_H_
