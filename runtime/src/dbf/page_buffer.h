// A buffer that starts on a 4 KiB page boundary, for the large reads and
// writes of records and pages: the kernel copies between the page cache
// and a buffer some bytes past a page boundary several times slower than
// into an aligned one (a plain allocation of a megabyte lies 16 bytes past
// one).
#ifndef CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_
#define CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace corvane::dbf {

constexpr size_t kBufferPageSize = 4096;

struct FreePageBuffer {
  void operator()(char* bytes) const { std::free(bytes); }
};
using PageBuffer = std::unique_ptr<char[], FreePageBuffer>;

// At least `size` bytes (whole pages), not cleared. A buffer of a huge
// page or more is made of huge pages where the system has them, so that
// its first use takes a few faults rather than one for every 4 KiB.
inline PageBuffer PageAligned(size_t size) {
  constexpr size_t kHugePage = size_t{2} << 20;
  const size_t align = size >= kHugePage ? kHugePage : kBufferPageSize;
  const size_t rounded = std::max<size_t>((size + align - 1) / align, 1) * align;
  void* bytes = std::aligned_alloc(align, rounded);
  if (bytes == nullptr) throw std::bad_alloc();
  if (align == kHugePage) static_cast<void>(madvise(bytes, rounded, MADV_HUGEPAGE));
  return PageBuffer(static_cast<char*>(bytes));
}

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_
