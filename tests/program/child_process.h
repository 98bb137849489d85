// Runs a program as a child process, with standard input from /dev/null,
// and collects what it wrote and how it ended. A child that outlives its
// timeout is killed, so no test can hang on it.
#ifndef CORVANE_TESTS_PROGRAM_CHILD_PROCESS_H_
#define CORVANE_TESTS_PROGRAM_CHILD_PROCESS_H_

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace program_test {

struct ChildSpec {
  std::vector<std::string> argv;
  // Set in the child's environment, which is this process's own without
  // any CORVANE_DRIVE_* and LD_LIBRARY_PATH.
  std::map<std::string, std::string> env;
  std::string cwd;  // "" for this process's own
  std::chrono::milliseconds timeout{20000};
};

struct ChildResult {
  int exit_code = -1;  // -1 unless the child exited
  int signal = 0;      // the signal that ended it, if one did
  bool timed_out = false;
  std::string out;
  std::string err;
  std::chrono::milliseconds elapsed{0};
};

ChildResult RunChild(const ChildSpec& spec);

// The program under test on a drive C: rooted at drive_root, run from there.
ChildResult RunAgingReset(const std::string& drive_root, std::map<std::string, std::string> env = {});

}  // namespace program_test

#endif  // CORVANE_TESTS_PROGRAM_CHILD_PROCESS_H_
