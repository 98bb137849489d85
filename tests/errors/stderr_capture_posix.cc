/*
 * Points descriptor 2 at the capture file for the object's lifetime, keeping a duplicate of the
 * old one in saved_ for the destructor to put back.
 */
#include "stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace errors_test {

StderrCapture::StderrCapture(std::string file) : file_(std::move(file)) {
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
}

StderrCapture::~StderrCapture() {
  // Buffered text must reach the file before descriptor 2 changes back.
  std::fflush(stderr);
  ::dup2(static_cast<int>(saved_), STDERR_FILENO);
  ::close(static_cast<int>(saved_));
}

}  // namespace errors_test
