// A fresh directory of its own for one test, removed with everything in it
// at the end.
#ifndef CORVANE_TESTS_SUPPORT_SCRATCH_DIR_H_
#define CORVANE_TESTS_SUPPORT_SCRATCH_DIR_H_

#include <string>

namespace test_support {

// `name` in `directory`, joined as the system writes its paths, so that a
// path the runtime shows compares equal.
std::string PathIn(const std::string& directory, const std::string& name);

// Made by mkdtemp under the system's temporary directory: other suites,
// and other people's runs, share the machine.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return PathIn(path_, name); }

 private:
  std::string path_;
};

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_SCRATCH_DIR_H_
