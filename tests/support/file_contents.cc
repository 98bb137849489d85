// Whole-file reads and writes with std::fstream; existence with lstat.
#include "file_contents.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace test_support {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Opening with ate leaves the position at the end, so tellg gives the size.
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since it was measured gives a short read, which sets failbit and throws. An
  // empty file reads zero bytes and passes.
  if (!in) throw std::runtime_error("cannot read " + path);
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) {
  struct stat st {};
  // Any lstat failure counts as absent, an unsearchable parent directory included.
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace test_support
