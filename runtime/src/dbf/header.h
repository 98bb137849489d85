// Reading a table's header and field descriptors, and the open-time checks.
//
// ReadLayout() only reads. It accepts a table when every record can be found
// and every field placed without guessing, tolerates the harmless oddities
// real files carry (padding after the terminator, a missing or NUL
// terminator, record padding, junk after the last record), and refuses the
// rest with a message naming the file: with kCorrupt where the bytes
// contradict themselves (a misplaced terminator, fields longer than the
// record, a truncated file, whole records beyond the record count, duplicate
// names), with kUnsupported where a consistent file breaks a rule of what
// the engine takes (the version byte, an encryption mark, a field type or a
// numeric layout it does not read), naming the rule.
#ifndef CORVANE_RUNTIME_DBF_HEADER_H_
#define CORVANE_RUNTIME_DBF_HEADER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbf/file.h"
#include "dbf/format.h"
#include "dbf/table.h"

namespace corvane::dbf {

struct Layout {
  uint8_t version = 0;
  uint8_t date[3] = {};  // header bytes 1-3 as stored
  uint32_t record_count = 0;
  uint32_t header_length = 0;
  uint32_t record_length = 0;
  uint64_t file_size = 0;
  std::vector<FieldInfo> fields;
  std::vector<uint8_t> header;  // the header_length bytes as read

  // What keeps `size` bytes at file `offset` from being a copy of this
  // table's content: a header byte other than the date that differs from
  // `header`, or a deletion flag other than blank or '*'. "" when nothing does.
  std::string PageConflict(uint64_t offset, const char* bytes, uint64_t size) const;

  // Header bytes the engine rewrites: the last-update date.
  static bool IsMutableHeaderByte(size_t offset) {
    return offset >= format::kDateOffset && offset < format::kDateOffset + format::kDateSize;
  }

  uint64_t RecordOffset(uint32_t index) const { return header_length + uint64_t{index} * record_length; }
};

// Checks the table in `file` (`size` bytes long) and describes it in *layout.
Status ReadLayout(File& file, const std::string& path, uint64_t size, Layout* layout);
// The checks of the header and the descriptors alone: all of ReadLayout()
// but the look at the bytes after the last record.
Status ReadHeader(File& file, const std::string& path, uint64_t size, Layout* layout);
// What differs between the headers of `table` and `recorded`, the date
// aside, named for a message ("the record count (4 in the table, 5 in the
// journal)"); "" when they agree.
std::string HeaderDifference(const Layout& table, const Layout& recorded);
// The same checks on a header already in memory (all header_length bytes of
// it) for a file of `size` bytes, but for the bytes after the last record,
// which only the file can show.
Status LayoutFromHeader(const std::string& path, const std::vector<uint8_t>& header, uint64_t size, Layout* layout);

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_HEADER_H_
