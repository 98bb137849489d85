// Runs a program as a child process, with standard input from /dev/null and
// its output in pipes, up to a deadline, and collects what it wrote and how
// it ended. A child that outlives its deadline is killed, so no test can
// hang on it.
#ifndef CORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_
#define CORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace test_support {

struct ChildRequest {
  // Every member has a default, so that a request names only what it sets.
  std::vector<std::string> argv = {};  // argv[0] is the program's path
  std::string directory = {};          // the child's current directory; "" keeps ours
  // Replaces or adds variables of our environment for the child.
  std::map<std::string, std::string> environment = {};
  // Variables of our environment left out of the child's: an entry ending
  // in '*' leaves out every variable that begins with the rest.
  std::vector<std::string> unset = {};
  std::chrono::milliseconds deadline = std::chrono::seconds(30);
};

struct ChildResult {
  int exit_code = -1;  // its exit status; -1 for a child that a signal ended
  int signal = 0;      // the signal that ended it; 0 for a child that exited
  bool timed_out = false;
  std::string out;  // its standard output
  std::string err;  // its standard error
  std::chrono::milliseconds elapsed{0};
};

// Throws std::runtime_error when the child cannot be started.
ChildResult RunChild(const ChildRequest& request);

// A child left running while the test acts on it (on its windows, say).
// Finish collects it as RunChild does, its deadline counted from the start;
// a child never finished is killed when this goes.
class StartedChild {
 public:
  explicit StartedChild(const ChildRequest& request);  // throws as RunChild does
  ~StartedChild();
  StartedChild(const StartedChild&) = delete;
  StartedChild& operator=(const StartedChild&) = delete;

  ChildResult Finish();
  // Kills the child and collects what it wrote until then.
  ChildResult Kill();
  // Sends the child a signal, as someone outside would.
  void Signal(int signal_number) const;

 private:
  int pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::chrono::steady_clock::time_point start_;
  std::chrono::milliseconds deadline_;
};

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_
