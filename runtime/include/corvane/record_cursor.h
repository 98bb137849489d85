// The current record of an open table, as the inline record moves see it.
//
// The table engine keeps its current record, the record's number, the count
// of records and the run of records it holds in memory in this plain
// structure, and lays it out again at every move it makes and every load.
// The record loops' inline paths read it through the work areas (the end
// test, a field's read, the test whether a field holds its zero already),
// and the skip to the next record in memory moves it itself; whatever they
// cannot do goes to the engine. It knows nothing of the engine's classes
// nor of values.
#ifndef CORVANE_RECORD_CURSOR_H_
#define CORVANE_RECORD_CURSOR_H_

#include <cstddef>
#include <cstdint>

namespace corvane::detail {

// A record's first byte: live, or marked deleted; any other makes the
// record corrupt, which the engine alone reports.
inline constexpr char kLiveRecordFlag = ' ';
inline constexpr char kDeletedRecordFlag = '*';

struct RecordCursor {
  // The current record's bytes, pending changes included, blanks past the
  // last record.
  char* record = nullptr;
  uint32_t recno = 0;  // from 1; record_count + 1 past the last record
  uint32_t record_count = 0;
  // The records a move may reach inline: numbers first + 1 to first +
  // size, `records` the first one's bytes. Size 0 where every move must
  // go to the engine: no records loaded, the file closed.
  char* records = nullptr;
  uint32_t first = 0;
  uint32_t size = 0;
  uint32_t record_length = 0;
  // Open for writing, and no failure kept that refuses every write.
  bool writable = false;
  char* writable_record = nullptr;  // record, where writable and a real record
};

// Whether record n is in memory, and its bytes there.
inline bool InMemory(const RecordCursor& cursor, uint32_t n) { return n - 1 - cursor.first < cursor.size; }
inline char* RecordInMemory(const RecordCursor& cursor, uint32_t n) {
  return cursor.records + std::size_t{n - 1 - cursor.first} * cursor.record_length;
}

// Makes `record`, record n's bytes in memory, the current record.
inline void MakeCurrent(RecordCursor& cursor, uint32_t n, char* record) {
  cursor.record = record;
  cursor.recno = n;
  cursor.writable_record = cursor.writable ? record : nullptr;
}

}  // namespace corvane::detail

#endif  // CORVANE_RECORD_CURSOR_H_
