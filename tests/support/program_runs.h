// The program and its tools as the end-to-end tests run them: a scratch
// directory with drive C in it, the table placed or left out, and the
// table's aging columns read back.
#ifndef CORVANE_TESTS_SUPPORT_PROGRAM_RUNS_H_
#define CORVANE_TESTS_SUPPORT_PROGRAM_RUNS_H_

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "child_process.h"
#include "scratch_dir.h"

namespace errors_test {

// Drive C of a run: `<scratch>/drive`, with the data directory made but
// without the table.
std::string MakeDrive(const test_support::ScratchDir& dir);

// Where a fixture that takes this on as a base runs the program: in a
// scratch directory, drive C as MakeDrive makes it, and the working
// directory `<scratch>/work`, apart from the drive, where the log goes.
class ProgramPlaces {
 protected:
  ProgramPlaces();

  // The program run in work_ with drive C at drive_ and CORVANE_CONSOLE
  // set to `console`, and `environment` added.
  test_support::ChildRequest ProgramRequest(const std::string& console,
                                            std::map<std::string, std::string> environment = {}) const;

  test_support::ScratchDir dir_;
  const std::string drive_ = MakeDrive(dir_);
  const std::string work_ = dir_.File("work");
};
// The table's file on that drive.
std::string TablePath(const std::string& drive);
// Writes the sample table VIDF06 to the drive.
::testing::AssertionResult PlaceSampleTable(const std::string& drive);
// Every record not marked deleted has UNITS of at least 0 and all five
// aging columns at 0.
::testing::AssertionResult TableIsReset(const std::string& drive);

// The table held by another program while this lives: an open-file lock,
// which belongs to this open of the file, not to a process, so that the
// program's own open of the table meets it as another program's lock.
class HeldTable {
 public:
  explicit HeldTable(const std::string& drive);
  ~HeldTable();
  HeldTable(const HeldTable&) = delete;
  HeldTable& operator=(const HeldTable&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// The open error of a held table as the error's line on standard error
// says it, after the program's name: the cause first, one line.
inline constexpr char kHeldTableMessage[] =
    "The table is in use by another program and cannot be opened for exclusive use; Error DBFNTX/1001; "
    "Description : Open error; File : VIDF06.DBF; Operation : DBUSEAREA; Thread ID : 1; Sharing violation; "
    "Operating system error : 32; The process cannot access the file because it is being used by another process.";

}  // namespace errors_test

#endif  // CORVANE_TESTS_SUPPORT_PROGRAM_RUNS_H_
