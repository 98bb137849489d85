// The table's commit succeeds and its close fails, in the job and in the
// exit procedure: no assertion fires and no closed descriptor is used (the
// sanitized build aborts on either), the job's failure reaches the handler,
// the exit procedure's is settled silently, and the run ends with exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "failed_run.h"
#include "faulty_run.h"
#include "file_contents.h"
#include "job_table.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace crash_test {
namespace {

using namespace program_test;
using test_support::Exists;
using test_support::ReadFile;

constexpr const char* kFailFirstClose = "close:VIDF06.DBF:1:5";

TEST(FailedClose, InTheJobReachesTheHandlerAndTheCommittedTableStays) {
  ScratchDrive drive;
  const JobTable job = StandardJobTable(kDbase3);
  const std::string table = drive.Put(kTablePath, TableImage(kDbase3, job.fields, job.before));

  const test_support::ChildResult run = RunWithFaults(drive.root(), {{"CORVANE_FAULT_FAIL", kFailFirstClose}});

  ExpectErrorLogged(run, drive,
                    {"oError:genCode      : 28", "oError:description  : Close error",
                     "oError:operation    : DBCLOSEAREA", "oError:osCode       : 29", "oError:canRetry     : .F.",
                     "oError:cargo        : cannot close " + table + ": Input/output error"},
                    "VIDF06.DBF: all its changes were committed");
  EXPECT_EQ(ReadFile(table), StampedToday(TableImage(kDbase3, job.fields, job.after)));
  EXPECT_FALSE(Exists(table + "-journal"));
}

TEST(FailedClose, InTheExitProcedureIsSettledSilently) {
  // UNITS of record 2 is no number: the job stops there with record 1
  // reset, and the exit procedure commits and closes the table.
  JobTable job = StandardJobTable(kDbase3);
  job.before[1].values[FieldIndex(job, "UNITS")] = "1x";
  std::vector<Row> committed = job.before;
  committed[0] = job.after[0];
  ScratchDrive drive;
  const std::string table = drive.Put(kTablePath, TableImage(kDbase3, job.fields, job.before));

  const test_support::ChildResult run = RunWithFaults(drive.root(), {{"CORVANE_FAULT_FAIL", kFailFirstClose}});

  // Only the job's own error is logged; the close shows nothing, and the
  // account tells the one record the exit procedure committed.
  ExpectErrorLogged(run, drive, {"oError:genCode      : 33", "oError:operation    : UNITS"},
                    "VIDF06.DBF: 1 record was changed and committed before the error");
  EXPECT_EQ(ReadFile(table), StampedToday(TableImage(kDbase3, job.fields, committed)));
  EXPECT_FALSE(Exists(table + "-journal"));
}

}  // namespace
}  // namespace crash_test
