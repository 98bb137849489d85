// A drive C: for one test: a fresh directory that CORVANE_DRIVE_C points
// at, removed with everything in it when the test ends.
#ifndef CORVANE_TESTS_PROGRAM_SCRATCH_DRIVE_H_
#define CORVANE_TESTS_PROGRAM_SCRATCH_DRIVE_H_

#include <string>
#include <vector>

namespace program_test {

class ScratchDrive {
 public:
  ScratchDrive();
  ~ScratchDrive();
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  const std::string& root() const { return root_; }
  // Writes a file at a path relative to the root, making its directories.
  // Returns its full path.
  std::string Put(const std::string& relative, const std::string& bytes) const;
  void MakeDirectory(const std::string& relative) const;
  // Every file and directory under the root, relative and sorted.
  std::vector<std::string> Listing() const;

 private:
  std::string root_;
};

// The table the program opens, at its usual place on the drive.
inline constexpr const char* kTablePath = "Quor/Data/VIDF06.DBF";

std::string ReadFile(const std::string& path);

}  // namespace program_test

#endif  // CORVANE_TESTS_PROGRAM_SCRATCH_DRIVE_H_
