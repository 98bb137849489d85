#include "dbf/record_window.h"

#include <cassert>

#include "dbf/byte_diff.h"

namespace corvane::dbf {
RecordWindow::RecordWindow(uint32_t header_length, uint32_t record_length, uint32_t capacity)
    : header_length_(header_length),
      record_length_(record_length),
      capacity_(capacity),
      changed_begin_(capacity),
      changed_end_(0),
      // Not cleared: only loaded records are ever read.
      buffers_{PageAligned(size_t{capacity} * record_length), PageAligned(size_t{capacity} * record_length)},
      ahead_buffer_(PageAligned(size_t{capacity} * record_length)) {
  assert(capacity >= 1 && record_length >= 1);
}

int RecordWindow::Load(File& file, uint32_t first, uint32_t count, bool* complete) {
  assert(count <= capacity_);
  size_t bytes = size_t{count} * record_length_;
  size_t got = 0;
  first_ = first;
  // Stays 0 until the read has fully succeeded, so after an error or a short read Contains()
  // rejects every index.
  size_ = 0;
  ClearChanged();
  active_ ^= 1;
  int err = ReadFully(file, OffsetOf(0), buffers_[active_].get(), bytes, &got);
  *complete = got == bytes;
  if (err != 0 || !*complete) return err;
  size_ = count;
  return 0;
}

void RecordWindow::BeginAhead(uint32_t first, uint32_t count) {
  assert(count >= 1 && count <= capacity_);
  ahead_ = {first, count};
  ahead_state_ = AheadState::kBegun;
}

void RecordWindow::ReadAhead(File& file) {
  assert(ahead_state_ == AheadState::kBegun);
  const size_t bytes = size_t{ahead_.count} * record_length_;
  const uint64_t offset = header_length_ + uint64_t{ahead_.first} * record_length_;
  size_t got = 0;
  // A failed or short read is left to the load that wants the records: it
  // reads them again and reports what it finds, where a read belongs.
  if (ReadFully(file, offset, ahead_buffer_.get(), bytes, &got) == 0 && got == bytes) {
    ahead_state_ = AheadState::kRead;
  }
}

bool RecordWindow::TakeAhead(uint32_t first, uint32_t count) {
  const bool usable = ahead_state_ == AheadState::kRead && ahead_.first == first && ahead_.count == count;
  DropAhead();
  if (!usable) return false;
  // A window left with changes keeps its buffer for their write, as for
  // Load(), and the buffer of the one before it is read ahead into next.
  // One left without changes has nothing to write: its own buffer is, so
  // that a walk that changes nothing keeps to two buffers. The first touch
  // of a third would cost new memory, which on some machines takes longer
  // than reading the records into it.
  if (changed()) active_ ^= 1;
  buffers_[active_].swap(ahead_buffer_);
  first_ = first;
  size_ = count;
  ClearChanged();
  return true;
}

RecordWindow::Extent RecordWindow::ChangedRecords() const {
  if (!changed()) return {};
  // Marks on slots 2 and 5 of 100-byte records give bytes 200 to 600, unmarked slots 3 and 4
  // included.
  size_t begin = size_t{changed_begin_} * record_length_;
  size_t end = size_t{changed_end_} * record_length_;
  return {OffsetOf(begin), &buffers_[active_][begin], end - begin};
}

RecordWindow::Extent RecordWindow::Differing(const Extent& records, const char* old_bytes) {
  size_t first = FirstDifference(records.bytes, old_bytes, 0, records.size);
  if (first == records.size) return {};
  size_t last = LastDifference(records.bytes, old_bytes, first, records.size);
  // `last` is inclusive: differences from byte 3 to byte 7 make 5 bytes.
  return {records.offset + first, records.bytes + first, last + 1 - first};
}

uint32_t RecordWindow::CountDiffering(const Extent& records, const Extent& differing, const char* old_bytes,
                                      uint32_t record_length) {
  if (differing.size == 0) return 0;
  // The first and the last record of `differing` differ; those between are compared.
  const size_t first = (differing.offset - records.offset) / record_length;
  const size_t last = (differing.offset + differing.size - 1 - records.offset) / record_length;
  uint32_t count = first == last ? 1 : 2;
  for (size_t record = first + 1; record < last; ++record) {
    const size_t at = record * record_length;
    if (FirstDifference(records.bytes, old_bytes, at, at + record_length) != at + record_length) ++count;
  }
  return count;
}

}  // namespace corvane::dbf
