// The program under test run as a child process on a scratch drive, and
// what every child of these tests leaves out of its environment.
#ifndef CORVANE_TESTS_SUPPORT_AGING_RESET_RUN_H_
#define CORVANE_TESTS_SUPPORT_AGING_RESET_RUN_H_

#include <map>
#include <string>
#include <vector>

#include "child_process.h"

namespace program_test {

// Left out of each child's environment: which drive C: and which runtime a
// run gets is for each test to say.
inline const std::vector<std::string> kUnsetInChildren = {"CORVANE_DRIVE_*", "LD_LIBRARY_PATH"};

// The program on a drive C: rooted at drive_root, run from there, with
// `environment` added to ours.
test_support::ChildResult RunAgingReset(const std::string& drive_root,
                                        std::map<std::string, std::string> environment = {});

}  // namespace program_test

#endif  // CORVANE_TESTS_SUPPORT_AGING_RESET_RUN_H_
