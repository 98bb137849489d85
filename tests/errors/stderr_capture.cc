/*
 * Points descriptor 2 at a file with dup2 and restores the saved descriptor on destruction,
 * flushing stderr before both switches so that buffered text lands where it was meant to go.
 */
#include "stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "file_contents.h"

namespace errors_test {

using test_support::ReadFile;

StderrCapture::StderrCapture(std::string file) : file_(std::move(file)) {
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  // O_CLOEXEC covers only fd; the copy dup2 makes stays open in child processes.
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
}

StderrCapture::~StderrCapture() {
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

std::string StderrCapture::Text() const {
  std::fflush(stderr);
  return ReadFile(file_);
}

}  // namespace errors_test
