// A drive C: for one test: a scratch directory that CORVANE_DRIVE_C points
// at, with the files of the test's layout put on it.
#ifndef CORVANE_TESTS_SUPPORT_SCRATCH_DRIVE_H_
#define CORVANE_TESTS_SUPPORT_SCRATCH_DRIVE_H_

#include <string>
#include <vector>

#include "scratch_dir.h"

namespace program_test {

class ScratchDrive {
 public:
  const std::string& root() const { return dir_.path(); }
  // Writes a file at a path relative to the root, making its directories.
  // Returns its full path.
  std::string Put(const std::string& relative, const std::string& bytes) const;
  void MakeDirectory(const std::string& relative) const;
  // Every file and directory under the root, relative and sorted.
  std::vector<std::string> Listing() const;

 private:
  test_support::ScratchDir dir_;
};

// The table the program opens, at its usual place on the drive.
inline constexpr const char* kTablePath = "Quor/Data/VIDF06.DBF";

}  // namespace program_test

#endif  // CORVANE_TESTS_SUPPORT_SCRATCH_DRIVE_H_
