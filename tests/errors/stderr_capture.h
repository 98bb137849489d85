// The process's standard error, caught in a file while a capture lives.
#ifndef CORVANE_TESTS_ERRORS_STDERR_CAPTURE_H_
#define CORVANE_TESTS_ERRORS_STDERR_CAPTURE_H_

#include <cstdint>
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
  // What standard error was, and the file put in its place: descriptors on
  // POSIX systems, handles on Windows (stderr_capture_posix.cc, _windows.cc).
  std::intptr_t saved_ = -1;
  std::intptr_t file_handle_ = -1;
  int saved_descriptor_ = -1;  // Windows: the C library's descriptor 2
};

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_STDERR_CAPTURE_H_
