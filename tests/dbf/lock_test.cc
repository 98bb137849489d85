// The whole-file lock: a second opener is refused at once, never kept waiting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "clean_table.h"
#include "dbf/table.h"
#include "file_contents.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using test_support::ScratchDir;
using test_support::WriteFile;
using Code = Status::Code;

// Checks that opening a table takes a lock which other openers, in this process or another, run
// into at once. TryOpen drops its table on return, so a successful try holds nothing afterwards
// and several can follow one another. ExpectLocked checks a refusal's code, errno and path. The
// first test ends each hold by leaving a scope, the second by killing the child process that has
// the table open.
Status TryOpen(const std::string& path, Table::Access access) {
  std::unique_ptr<Table> table;
  return Table::Open(path, access, &table);
}

void ExpectLocked(const Status& status, const std::string& path) {
  EXPECT_EQ(status.code, Code::kLocked) << status.message;
  // Either errno can report a conflicting file lock.
  EXPECT_TRUE(status.sys_errno == EAGAIN || status.sys_errno == EACCES) << status.sys_errno;
  EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
}

TEST(LockTest, SecondOpenOfTheSameTableIsRefusedUntilTheFirstCloses) {
  ScratchDir dir;
  std::string path = dir.File("T.DBF");
  WriteFile(path, testing::CleanTable());
  {
    std::unique_ptr<Table> holder;
    ASSERT_TRUE(Table::Open(path, Table::Access::kExclusive, &holder).ok());
    ExpectLocked(TryOpen(path, Table::Access::kExclusive), path);
    ExpectLocked(TryOpen(path, Table::Access::kReadOnly), path);
  }
  {
    std::unique_ptr<Table> reader;
    ASSERT_TRUE(Table::Open(path, Table::Access::kReadOnly, &reader).ok());
    EXPECT_TRUE(TryOpen(path, Table::Access::kReadOnly).ok()) << "readers share";
    ExpectLocked(TryOpen(path, Table::Access::kExclusive), path);
  }
  EXPECT_TRUE(TryOpen(path, Table::Access::kExclusive).ok());
}

TEST(LockTest, AnotherProcessHoldingTheTableLocksItOutUntilItDies) {
  ScratchDir dir;
  std::string path = dir.File("T.DBF");
  WriteFile(path, testing::CleanTable());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The table is opened after the fork, so the lock belongs to the child alone.
  if (child == 0) {
    std::unique_ptr<Table> holder;
    char ok = Table::Open(path, Table::Access::kExclusive, &holder).ok() ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    pause();  // held until killed
    _exit(0);
  }
  // With the write end closed here, a child that dies early makes the read return 0 instead of
  // blocking forever.
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 'y');

  ExpectLocked(TryOpen(path, Table::Access::kExclusive), path);
  ExpectLocked(TryOpen(path, Table::Access::kReadOnly), path);

  kill(child, SIGKILL);
  int wstatus = 0;
  // The kill is asynchronous; the lock is sure to be gone only once the child has ended and been
  // waited for.
  ASSERT_EQ(waitpid(child, &wstatus, 0), child);
  EXPECT_TRUE(TryOpen(path, Table::Access::kExclusive).ok());
}

}  // namespace
}  // namespace corvane::dbf
