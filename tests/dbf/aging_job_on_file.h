// The job in miniature on a table file that a tool written elsewhere made,
// for the tests that read it back with such tools.
#ifndef CORVANE_TESTS_DBF_AGING_JOB_ON_FILE_H_
#define CORVANE_TESTS_DBF_AGING_JOB_ON_FILE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clean_table.h"
#include "dbf/table.h"

namespace corvane::dbf::testing {

// Opens the table at `path` for exclusive use, runs the job on it and
// closes it; any failure fails the test.
inline void RunAgingJobOn(const std::string& path) {
  std::unique_ptr<Table> table;
  Status status = Table::Open(path, Table::Access::kExclusive, &table);
  if (status.ok()) status = RunAgingJob(*table);
  if (status.ok()) status = table->Close();
  ASSERT_TRUE(status.ok()) << status.message;
}

}  // namespace corvane::dbf::testing

#endif  // CORVANE_TESTS_DBF_AGING_JOB_ON_FILE_H_
