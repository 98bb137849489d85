// The scratch drive's layout helpers, on std::filesystem.
#include "scratch_drive.h"

#include <algorithm>
#include <filesystem>

#include "file_contents.h"

namespace program_test {

namespace fs = std::filesystem;

std::string ScratchDrive::Put(const std::string& relative, const std::string& bytes) const {
  // An absolute `relative` would replace the root in this join, and the file would land outside
  // the drive.
  const fs::path path = fs::path(root()) / relative;
  fs::create_directories(path.parent_path());
  test_support::WriteFile(path.string(), bytes);
  return path.string();
}

void ScratchDrive::MakeDirectory(const std::string& relative) const {
  fs::create_directories(fs::path(root()) / relative);
}

std::vector<std::string> ScratchDrive::Listing() const {
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root())) {
    // Paths keep the system's own separator, so a nested entry reads differently on Windows.
    entries.push_back(fs::relative(entry.path(), root()).string());
  }
  // Directory iteration promises no order; sorting lets a test compare the listing with a fixed
  // one.
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace program_test
