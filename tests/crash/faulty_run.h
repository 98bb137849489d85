// Runs of the program with the fault library loaded, and the sample
// tables they work on.
#ifndef CORVANE_TESTS_CRASH_FAULTY_RUN_H_
#define CORVANE_TESTS_CRASH_FAULTY_RUN_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_drive.h"

namespace crash_test {

// The drives the runs work on, with the table at its usual place.
using program_test::kTablePath;
using program_test::ScratchDrive;

// The environment that loads the fault library with `faults` (its
// CORVANE_FAULT_* variables), also into a sanitized build of the program.
std::map<std::string, std::string> FaultEnvironment(std::map<std::string, std::string> faults);

// The program on a drive C: rooted at `drive_root`, without a terminal.
test_support::ChildResult RunWithFaults(const std::string& drive_root, std::map<std::string, std::string> faults);

// One counted call as CORVANE_FAULT_TRACE writes it.
struct Call {
  long number;
  std::string name;
  std::string path;
  long long offset;
  long long size;
  bool on_main_thread;  // else on the table's writer thread
};
std::vector<Call> ReadTrace(const std::string& file);

// The bytes of make-sample-table's VIDF06 with `records` records.
std::string SampleTable(uint32_t records);

// `table` with UNITS of record `recno` made text that is no number.
std::string WithBadUnits(std::string table, uint32_t recno);

// `table` with its last-update date blanked, for comparing runs that may
// fall on either side of midnight.
std::string WithoutDate(std::string table);

}  // namespace crash_test

#endif  // CORVANE_TESTS_CRASH_FAULTY_RUN_H_
