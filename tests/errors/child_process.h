// Runs a program as a child process, without a terminal, up to a deadline,
// and collects what it wrote and how it ended.
#ifndef CORVANE_TESTS_ERRORS_CHILD_PROCESS_H_
#define CORVANE_TESTS_ERRORS_CHILD_PROCESS_H_

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace errors_test {

struct ChildRequest {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string directory;          // the child's current directory; "" keeps ours
  // Replaces or adds variables of our environment for the child.
  std::map<std::string, std::string> environment;
  std::chrono::seconds deadline{30};
};

struct ChildResult {
  int exit_code = -1;  // 128 + the signal for a child killed by one
  bool timed_out = false;
  std::string out;  // its standard output, a pipe
  std::string err;  // its standard error, a pipe
};

// Standard input is /dev/null. A child still running at the deadline is killed.
ChildResult RunChild(const ChildRequest& request);

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_CHILD_PROCESS_H_
