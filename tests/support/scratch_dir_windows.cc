// Scratch directories: a new name under the temporary directory, made
// only where nothing stands (CreateDirectoryW fails on what exists), and
// remove_all to be rid of it.
#include "scratch_dir.h"

#include <windows.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace test_support {

ScratchDir::ScratchDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = temporary / ("corvane-test-" + std::to_string(random() % 1000000000));
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate.string();  // the temporary directory's name is ASCII here
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("no scratch directory can be made under " + temporary.string());
}

std::string PathIn(const std::string& directory, const std::string& name) { return directory + "\\" + name; }

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
