// The aging reset on a table another process holds: it fails at once with OS code 32 and never waits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "aging_reset_run.h"
#include "dbf/table.h"
#include "failed_run.h"
#include "file_contents.h"
#include "job_table.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace program_test {
namespace {

using test_support::ChildResult;
using test_support::ReadFile;

using namespace std::chrono_literals;

// A child process that opens the table with the engine for exclusive use,
// as another run of the program would, and keeps it until released.
class TableHolder {
 public:
  explicit TableHolder(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      std::unique_ptr<corvane::dbf::Table> table;
      const char opened =
          corvane::dbf::Table::Open(path, corvane::dbf::Table::Access::kExclusive, &table).ok() ? 'y' : 'n';
      char byte = 0;
      // Held until the other end of the release pipe is closed.
      if (write(ready[1], &opened, 1) == 1) {
        [[maybe_unused]] const ssize_t released = read(release[0], &byte, 1);
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char opened = 0;
    held_ = read(ready[0], &opened, 1) == 1 && opened == 'y';
    close(ready[0]);
  }

  ~TableHolder() { Release(); }
  TableHolder(const TableHolder&) = delete;
  TableHolder& operator=(const TableHolder&) = delete;

  bool held() const { return held_; }

  void Release() {
    if (pid_ <= 0) return;
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int release_ = -1;
  bool held_ = false;
};

TEST(TableLock, RunFailsAtOnceWithSharingViolationWhileAnotherProcessHoldsTable) {
  const JobTable table = StandardJobTable(kDbase3);
  const std::string image = TableImage(kDbase3, table.fields, table.before);
  ScratchDrive drive;
  const std::string path = drive.Put(kTablePath, image);
  TableHolder holder(path);
  ASSERT_TRUE(holder.held());

  const ChildResult run = RunAgingReset(drive.root());

  EXPECT_LT(run.elapsed, 1s);
  ExpectErrorLogged(run, drive,
                    {"oError:genCode      : 21", "oError:osCode       : 32",
                     "oError:cargo        : {The table is in use by another program and cannot be opened for "
                     "exclusive use, 32, Sharing violation}"});
  EXPECT_EQ(ReadFile(path), image);

  holder.Release();
  const ChildResult after = RunAgingReset(drive.root());
  EXPECT_EQ(after.exit_code, 0);
  EXPECT_EQ(after.err, "");
  EXPECT_EQ(ReadFile(path), StampedToday(TableImage(kDbase3, table.fields, table.after)));
}

}  // namespace
}  // namespace program_test
