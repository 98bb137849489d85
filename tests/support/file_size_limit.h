// A limit on the size of the files this process writes (RLIMIT_FSIZE), for
// as long as it lives: a write past it fails with EFBIG, as on a disk that
// is full from there on, while the rest of the machine goes on as usual.
// The signal such a write would also raise (SIGXFSZ) is ignored meanwhile.
#ifndef CORVANE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
#define CORVANE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_

#include <sys/resource.h>

#include <csignal>

namespace test_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_limit_{};
  void (*saved_handler_)(int) = SIG_DFL;
};

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
