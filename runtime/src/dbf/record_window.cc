#include "dbf/record_window.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "dbf/byte_diff.h"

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
  const char* now = current_.data();
  const char* was = loaded_.data();
  for (size_t i = FirstDifference(now, was, begin, end); i < end;
       i = FirstDifference(now, was, i, end)) {
    // Grow the run while another difference follows within the merge gap.
    size_t run_end = i + 1;
    for (;;) {
      size_t limit = std::min(end, run_end + kMergeGap + 1);
      size_t last = LastDifference(now, was, run_end, limit);
      if (last == limit) break;
      run_end = last + 1;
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
