// A buffer that starts on a 4 KiB page boundary, for the large reads and
// writes of records and pages: the kernel copies between the page cache
// and a buffer some bytes past a page boundary several times slower than
// into an aligned one (a plain allocation of a megabyte lies 16 bytes past
// one). Each system has its own way to ask for whole pages.
#ifndef CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_
#define CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_

#include <cstddef>
#include <memory>

namespace corvane::dbf {

constexpr size_t kBufferPageSize = 4096;

struct FreePageBuffer {
  void operator()(char* bytes) const;
};
using PageBuffer = std::unique_ptr<char[], FreePageBuffer>;

// At least `size` bytes (whole pages), not cleared; std::bad_alloc when
// the system has none to give.
PageBuffer PageAligned(size_t size);

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_PAGE_BUFFER_H_
