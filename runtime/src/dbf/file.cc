// Whole reads and writes over the file seam.
#include "dbf/file.h"

#include <cerrno>

namespace corvane::dbf {

int ReadFully(File& file, uint64_t offset, char* buffer, size_t size, size_t* done) {
  size_t total = 0;
  while (total < size) {
    size_t n = 0;
    if (int err = file.ReadAt(offset + total, buffer + total, size - total, &n)) {
      *done = total;
      return err;
    }
    // Zero bytes without an error is the end of the file, so a short read also returns 0 and
    // callers must compare *done with `size`.
    if (n == 0) break;
    total += n;
  }
  *done = total;
  return 0;
}

int WriteFully(File& file, uint64_t offset, const char* bytes, size_t size) {
  size_t total = 0;
  while (total < size) {
    size_t n = 0;
    if (int err = file.WriteAt(offset + total, bytes + total, size - total, &n)) return err;
    if (n == 0) return EIO;  // no progress and no errno: do not spin
    total += n;
  }
  return 0;
}

size_t LastSeparator(const std::string& path) {
  for (size_t i = path.size(); i-- > 0;) {
    if (IsPathSeparator(path[i])) return i;
  }
  return std::string::npos;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return ".";
  // A root keeps its separator: "/", and on Windows "C:\".
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

}  // namespace corvane::dbf
