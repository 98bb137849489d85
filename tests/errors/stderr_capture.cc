/*
 * Returns the capture file's content, after flushing what stderr still buffers.
 */
#include "stderr_capture.h"

#include <cstdio>

#include "file_contents.h"

namespace errors_test {

using test_support::ReadFile;

std::string StderrCapture::Text() const {
  std::fflush(stderr);
  return ReadFile(file_);
}

}  // namespace errors_test
