/*
 * Builds a temporary directory tree to stand in for a drive, fills it with files and lists it, and
 * reads files back whole as bytes, throwing std::runtime_error when a file cannot be read or
 * written.
 */
#include "scratch_drive.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace program_test {

namespace fs = std::filesystem;

ScratchDrive::ScratchDrive() {
  std::string pattern = (fs::temp_directory_path() / "aging-drive-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a writable
  // buffer, and the string holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

ScratchDrive::~ScratchDrive() {
  std::error_code ignored;
  // The overload with an error code is used because an exception leaving a destructor would end
  // the test program.
  fs::remove_all(root_, ignored);
}

std::string ScratchDrive::Put(const std::string& relative, const std::string& bytes) const {
  const fs::path path = fs::path(root_) / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path.string();
}

void ScratchDrive::MakeDirectory(const std::string& relative) const {
  fs::create_directories(fs::path(root_) / relative);
}

std::vector<std::string> ScratchDrive::Listing() const {
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    entries.push_back(fs::relative(entry.path(), root_).string());
  }
  // Directory iteration has no fixed order; sorting makes two listings comparable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string ReadFile(const std::string& path) {
  // Opening at the end makes tellg() give the file size, so the buffer is sized once before
  // reading from the start.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw std::runtime_error("cannot read " + path);
  return bytes;
}

}  // namespace program_test
