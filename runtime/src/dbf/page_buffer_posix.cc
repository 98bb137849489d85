#include "dbf/page_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace corvane::dbf {

void FreePageBuffer::operator()(char* bytes) const { std::free(bytes); }

// A buffer of a huge page or more is made of huge pages where the system
// has them, so that its first use takes a few faults rather than one for
// every 4 KiB.
PageBuffer PageAligned(size_t size) {
  constexpr size_t kHugePage = size_t{2} << 20;
  const size_t align = size >= kHugePage ? kHugePage : kBufferPageSize;
  const size_t rounded = std::max<size_t>((size + align - 1) / align, 1) * align;
  void* bytes = std::aligned_alloc(align, rounded);
  if (bytes == nullptr) throw std::bad_alloc();
  if (align == kHugePage) static_cast<void>(madvise(bytes, rounded, MADV_HUGEPAGE));
  return PageBuffer(static_cast<char*>(bytes));
}

}  // namespace corvane::dbf
