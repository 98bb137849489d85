// A fresh directory of its own for one test, and whole-file reads and writes.
#ifndef CORVANE_TESTS_ERRORS_SCRATCH_DIR_H_
#define CORVANE_TESTS_ERRORS_SCRATCH_DIR_H_

#include <string>

namespace errors_test {

// Made under the system's temporary directory with a unique name, since
// other suites run at the same time; removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_SCRATCH_DIR_H_
