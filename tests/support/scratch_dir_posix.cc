// Scratch directories: mkdtemp to make one, remove_all to be rid of it.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "scratch_dir.h"

namespace test_support {

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
