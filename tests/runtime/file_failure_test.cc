// Failures of the disk, seen as a program sees them: through the file seam,
// a read, write or sync that fails inside DBUSEAREA, DBSKIP or DBCOMMIT
// arrives at the error block as one record with its general code, the
// platform code of the errno and the choices the failure allows.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "case_name.h"
#include "corvane/error_codes.h"
#include "corvane/error_record.h"
#include "corvane/field_ref.h"
#include "corvane/work_area.h"
#include "fault_env.h"
#include "runtime_fixture.h"
#include "scoped_env.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace corvane {
namespace {

using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using test_support::ScopedEnv;

// A window of two of the six-byte records, so that a skip to the last one
// must read from the disk again.
constexpr int kRecords = 5;
constexpr char kWindowBytes[] = "12";

std::string Table() {
  const std::vector<program_test::Row> rows(kRecords, {false, {"-5"}});
  return program_test::TableImage(0x03, {{"UNITS", 'N', 5}}, rows);
}

enum class Operation { kUseArea, kSkipPastWindow, kCommit };
enum class Step { kRead, kWrite, kSync };

struct FailureCase {
  const char* name;
  Operation operation;
  Step step;
  int error;
  int gen_code;
  int os_code;
  bool can_retry;
  bool can_default;
};

const FailureCase kCases[] = {
    {"ReadIoErrorOpeningTheTable", Operation::kUseArea, Step::kRead, EIO, gen::kRead, 30, true, true},
    {"ReadIoErrorPastTheWindow", Operation::kSkipPastWindow, Step::kRead, EIO, gen::kRead, 30, true, true},
    {"ReadDiskFullPastTheWindow", Operation::kSkipPastWindow, Step::kRead, ENOSPC, gen::kRead, 112, true, true},
    {"WriteIoErrorInTheCommit", Operation::kCommit, Step::kWrite, EIO, gen::kWrite, 29, true, true},
    {"WriteDiskFullInTheCommit", Operation::kCommit, Step::kWrite, ENOSPC, gen::kWrite, 112, true, true},
    // The first sync of a commit is the journal's, before the table is written.
    {"SyncIoErrorInTheCommit", Operation::kCommit, Step::kSync, EIO, gen::kWrite, 29, true, true},
    {"SyncDiskFullInTheCommit", Operation::kCommit, Step::kSync, ENOSPC, gen::kWrite, 112, true, true},
};

class FileFailureTest : public test_support::RuntimeTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void Fail(const FailureCase& c) {
    UseFaultEnv({.error = c.error,
                 .failing_reads = c.step == Step::kRead,
                 .failing_writes = c.step == Step::kWrite,
                 .failing_syncs = c.step == Step::kSync});
  }
};

TEST_P(FileFailureTest, ArrivesAtTheErrorBlockWithItsCodesAndChoices) {
  const FailureCase& c = GetParam();
  LoadTableEngines();
  program_test::ScratchDrive drive;
  const std::string path = drive.Put("T.DBF", Table());
  ScopedEnv window;
  window.Set("CORVANE_TABLE_WINDOW_BYTES", kWindowBytes);
  UseFaultEnv();
  InstallRecordingBlock([](const Value&) { return false; });

  if (c.operation == Operation::kUseArea) Fail(c);
  DBUSEAREA(true, {}, path, {}, false, false);
  if (c.operation == Operation::kSkipPastWindow) {
    Fail(c);
    DBSKIP(kRecords - 1);
  }
  if (c.operation == Operation::kCommit) {
    FieldRef("T", "UNITS").Put(0);
    Fail(c);
    DBCOMMIT();
  }

  ASSERT_EQ(recorded_errors().size(), 1u);
  const auto& error = static_cast<ErrorRecord&>(*recorded_errors()[0].object());
  EXPECT_EQ(error.genCode.number(), c.gen_code);
  EXPECT_EQ(error.osCode.number(), c.os_code);
  EXPECT_EQ(error.canRetry.logical(), c.can_retry);
  EXPECT_EQ(error.canDefault.logical(), c.can_default);
  EXPECT_EQ(error.fileName.string(), "T.DBF");
}

INSTANTIATE_TEST_SUITE_P(Cases, FileFailureTest, ::testing::ValuesIn(kCases), test_support::CaseName());

}  // namespace
}  // namespace corvane
