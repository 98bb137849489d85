// RLIMIT_FSIZE set and put back, SIGXFSZ ignored meanwhile.
#include "file_size_limit.h"

#include <stdexcept>

namespace test_support {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (::getrlimit(RLIMIT_FSIZE, &saved_limit_) != 0) throw std::runtime_error("getrlimit failed");
  rlimit limit = saved_limit_;
  // Only the soft limit changes. An unprivileged process cannot raise a lowered hard limit again,
  // so the destructor could not restore it.
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
  saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_limit_);
  // Comes after the limit is lifted, while SIGXFSZ is still ignored.
  std::signal(SIGXFSZ, saved_handler_);
}

}  // namespace test_support
