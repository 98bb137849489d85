// The program and its tools as the end-to-end tests run them: a scratch
// directory with drive C in it, the table placed or left out, and the
// table's aging columns read back.
#ifndef CORVANE_TESTS_ERRORS_PROGRAM_RUNS_H_
#define CORVANE_TESTS_ERRORS_PROGRAM_RUNS_H_

#include <gtest/gtest.h>

#include <string>

#include "scratch_dir.h"

namespace errors_test {

// Drive C of a run: `<scratch>/drive`, with the data directory made but
// without the table.
std::string MakeDrive(const test_support::ScratchDir& dir);
// The table's file on that drive.
std::string TablePath(const std::string& drive);
// Writes the sample table VIDF06 to the drive.
::testing::AssertionResult PlaceSampleTable(const std::string& drive);
// Every record not marked deleted has UNITS of at least 0 and all five
// aging columns at 0.
::testing::AssertionResult TableIsReset(const std::string& drive);

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_PROGRAM_RUNS_H_
