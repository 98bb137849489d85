// A buffer that starts on a 4 KiB page boundary, for the large reads and
// writes of records and pages: the kernel copies between the page cache
// and a buffer some bytes past a page boundary several times slower than
// into an aligned one (a plain allocation of a megabyte lies 16 bytes past
// one).
#ifndef CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_
#define CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_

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

// At least `size` bytes (whole pages), not cleared.
inline PageBuffer PageAligned(size_t size) {
  const size_t pages = (size + kBufferPageSize - 1) / kBufferPageSize;
  void* bytes = std::aligned_alloc(kBufferPageSize, (pages > 0 ? pages : 1) * kBufferPageSize);
  if (bytes == nullptr) throw std::bad_alloc();
  return PageBuffer(static_cast<char*>(bytes));
}

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_
