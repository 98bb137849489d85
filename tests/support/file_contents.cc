// Whole-file reads and writes with std::fstream; existence as lstat tells it.
#include "file_contents.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace test_support {

// Moves whole files between disk and strings in binary mode, turning stream failures into
// exceptions, and tests for a name without following a link.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Opening with ate put the position at the end, so tellg gives the size.
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A read that comes up short sets the fail state too.
  if (!in) throw std::runtime_error("cannot read " + path);
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream failed, so one check covers both steps.
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) {
  std::error_code unknown;
  return std::filesystem::exists(std::filesystem::symlink_status(path, unknown));
}

}  // namespace test_support
