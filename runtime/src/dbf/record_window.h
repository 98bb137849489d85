// A bounded run of consecutive records in memory, as loaded and as changed.
//
// The window holds up to `capacity` records read with one large read.
// Callers change records in place and mark them. No copy of the bytes as
// they were read is kept: the file still holds them until the changes are
// written, and the journal reads those pages anyway, so Differing() finds
// against them the one contiguous extent from the first to the last byte
// that really differs, for a single write whose unchanged bytes equal what
// is on disk. Two buffers take turns, so that the changes of one window can
// still be written while the next is read into the other: each load goes
// into the buffer the load before did not use. A third holds the records
// after the window, read ahead on another thread while this one is worked
// on, or while it is read; the next load takes them in place of a read
// when it asks for exactly those. Memory is allocated once, at
// construction, each buffer on a page boundary.
#ifndef CORVANE_RUNTIME_DBF_RECORD_WINDOW_H_
#define CORVANE_RUNTIME_DBF_RECORD_WINDOW_H_

#include <cstdint>
#include <memory>

#include "dbf/file.h"
#include "dbf/page_buffer.h"

namespace corvane::dbf {

class RecordWindow {
 public:
  // Bytes to write in one piece: they start at file `offset`.
  struct Extent {
    uint64_t offset = 0;
    const char* bytes = nullptr;
    size_t size = 0;
  };

  RecordWindow(uint32_t header_length, uint32_t record_length, uint32_t capacity);

  uint32_t capacity() const { return capacity_; }
  uint32_t first() const { return first_; }
  uint32_t size() const { return size_; }
  bool Contains(uint32_t index) const { return index - first_ < size_; }
  char* Record(uint32_t index) { return &buffers_[active_][size_t{index - first_} * record_length_]; }

  // Reads records [first, first + count) into the other buffer, dropping
  // unsaved changes; the extents of the one before stay valid until the
  // next load. Returns the errno of a failed read; *complete is false when
  // the file ended early. The records read ahead are left as they are,
  // and may be read while this reads: TakeAhead() drops those a load does
  // not take.
  int Load(File& file, uint32_t first, uint32_t count, bool* complete);

  // The records read ahead. Begin() names them; Read() reads them into the
  // third buffer (on any thread, while the window's own buffers are left
  // alone); Take() makes them the window, as Load() of the same records
  // would, when they were read whole, says whether it did, and drops them
  // when it did not. Begin(), Take() and Drop() are the window owner's, made
  // only once a Read() in flight has ended.
  void BeginAhead(uint32_t first, uint32_t count);
  void ReadAhead(File& file);
  bool TakeAhead(uint32_t first, uint32_t count);
  void DropAhead() { ahead_state_ = AheadState::kNone; }

  void MarkChanged(uint32_t index) {
    uint32_t slot = index - first_;
    if (slot < changed_begin_) changed_begin_ = slot;
    if (slot >= changed_end_) changed_end_ = slot + 1;
  }
  bool changed() const { return changed_begin_ < changed_end_; }

  // The marked records as they are now; size 0 when none is marked.
  Extent ChangedRecords() const;
  // The part of `records` from the first to the last byte that differs from
  // `old_bytes`, the same records as the file holds them; size 0 when none does.
  static Extent Differing(const Extent& records, const char* old_bytes);
  // How many of the `record_length`-byte records in `differing`, a part of
  // Differing()'s result within whole records of `records`, differ from
  // their `old_bytes`.
  static uint32_t CountDiffering(const Extent& records, const Extent& differing, const char* old_bytes,
                                 uint32_t record_length);
  // The changed bytes are now on disk, or the records will be read again.
  void Accept() { ClearChanged(); }
  // Holds no records any more, so that the next move reads them anew.
  void Clear() {
    size_ = 0;
    ClearChanged();
    DropAhead();
  }

 private:
  uint64_t OffsetOf(size_t slot_byte) const { return header_length_ + uint64_t{first_} * record_length_ + slot_byte; }
  void ClearChanged() {
    changed_begin_ = capacity_;
    changed_end_ = 0;
  }

  uint32_t header_length_;
  uint32_t record_length_;
  uint32_t capacity_;
  uint32_t first_ = 0;
  uint32_t size_ = 0;
  uint32_t changed_begin_;  // slots [begin, end) may hold changes
  uint32_t changed_end_;
  PageBuffer buffers_[2];
  int active_ = 0;
  PageBuffer ahead_buffer_;
  struct Ahead {
    uint32_t first = 0;
    uint32_t count = 0;
  };
  Ahead ahead_;
  enum class AheadState { kNone, kBegun, kRead };
  AheadState ahead_state_ = AheadState::kNone;
};

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_RECORD_WINDOW_H_
