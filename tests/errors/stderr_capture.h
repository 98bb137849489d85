// The process's standard error, caught in a file while a capture lives.
#ifndef CORVANE_TESTS_ERRORS_STDERR_CAPTURE_H_
#define CORVANE_TESTS_ERRORS_STDERR_CAPTURE_H_

#include <string>

namespace errors_test {

class StderrCapture {
 public:
  // `file` receives what is written to descriptor 2 until destruction.
  explicit StderrCapture(std::string file);
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Everything caught so far.
  std::string Text() const;

 private:
  std::string file_;
  int saved_ = -1;
};

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_STDERR_CAPTURE_H_
