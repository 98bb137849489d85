#include "dbf/record_window.h"

#include <cassert>
#include <cstring>

namespace corvane::dbf {
namespace {

// Unchanged stretches shorter than a journal entry header are cheaper to
// journal than to split around.
constexpr size_t kMergeGap = 16;

}  // namespace

RecordWindow::RecordWindow(uint32_t header_length, uint32_t record_length, uint32_t capacity)
    : header_length_(header_length),
      record_length_(record_length),
      capacity_(capacity),
      changed_begin_(capacity),
      changed_end_(0),
      current_(size_t{capacity} * record_length),
      loaded_(current_.size()) {
  assert(capacity >= 1 && record_length >= 1);
}

int RecordWindow::Load(File& file, uint32_t first, uint32_t count, bool* complete) {
  assert(count <= capacity_);
  size_t bytes = size_t{count} * record_length_;
  size_t got = 0;
  first_ = first;
  size_ = 0;
  ClearChanged();
  int err = ReadFully(file, OffsetOf(0), current_.data(), bytes, &got);
  *complete = got == bytes;
  if (err != 0 || !*complete) return err;
  std::memcpy(loaded_.data(), current_.data(), bytes);
  size_ = count;
  return 0;
}

void RecordWindow::CollectChanges(std::vector<ByteRun>* runs, Extent* extent) const {
  *extent = Extent{};
  if (!changed()) return;
  size_t begin = size_t{changed_begin_} * record_length_;
  size_t end = size_t{changed_end_} * record_length_;
  size_t first_run = runs->size();
  size_t i = begin;
  while (i < end) {
    if (current_[i] == loaded_[i]) {
      ++i;
      continue;
    }
    size_t run_end = i + 1;
    size_t scan = run_end;
    while (scan < end && scan - run_end <= kMergeGap) {
      if (current_[scan] != loaded_[scan]) run_end = scan + 1;
      ++scan;
    }
    runs->push_back({OffsetOf(i), &loaded_[i], run_end - i});
    i = run_end;
  }
  if (runs->size() == first_run) return;
  const ByteRun& front = (*runs)[first_run];
  const ByteRun& back = runs->back();
  extent->offset = front.offset;
  extent->bytes = &current_[front.offset - OffsetOf(0)];
  extent->size = static_cast<size_t>(back.offset + back.size - front.offset);
}

void RecordWindow::Accept() {
  if (!changed()) return;
  size_t begin = size_t{changed_begin_} * record_length_;
  size_t end = size_t{changed_end_} * record_length_;
  std::memcpy(&loaded_[begin], &current_[begin], end - begin);
  ClearChanged();
}

void RecordWindow::Revert() {
  if (!changed()) return;
  size_t begin = size_t{changed_begin_} * record_length_;
  size_t end = size_t{changed_end_} * record_length_;
  std::memcpy(&current_[begin], &loaded_[begin], end - begin);
  ClearChanged();
}

}  // namespace corvane::dbf
