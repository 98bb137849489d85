// What a run that ended after an error must show without a terminal: exit
// code 1, nothing on standard output, the error and the notice of the
// error log on standard error, and the log KVTERROR.LOG in the current
// directory (the drive's root) with the error's attributes.
#ifndef CORVANE_TESTS_SUPPORT_FAILED_RUN_H_
#define CORVANE_TESTS_SUPPORT_FAILED_RUN_H_

#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_drive.h"

namespace program_test {

inline constexpr const char* kErrorLog = "KVTERROR.LOG";

// Expects that ending, with each of log_lines a whole line of the log,
// and after the notice `account`: what the exit procedure left of the
// table ("VIDF06.DBF: unchanged"), none when empty.
void ExpectErrorLogged(const test_support::ChildResult& run, const ScratchDrive& drive,
                       const std::vector<std::string>& log_lines, const std::string& account = "");

}  // namespace program_test

#endif  // CORVANE_TESTS_SUPPORT_FAILED_RUN_H_
