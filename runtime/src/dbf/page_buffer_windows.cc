#include "dbf/page_buffer.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace corvane::dbf {

void FreePageBuffer::operator()(char* bytes) const {
  if (bytes != nullptr) VirtualFree(bytes, 0, MEM_RELEASE);
}

// VirtualAlloc hands out whole pages at a 64 KiB boundary, cleared once by
// the system; huge pages would need a privilege a batch job rarely holds.
PageBuffer PageAligned(size_t size) {
  const size_t rounded = std::max<size_t>((size + kBufferPageSize - 1) / kBufferPageSize, 1) * kBufferPageSize;
  void* bytes = VirtualAlloc(nullptr, rounded, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (bytes == nullptr) throw std::bad_alloc();
  return PageBuffer(static_cast<char*>(bytes));
}

}  // namespace corvane::dbf
