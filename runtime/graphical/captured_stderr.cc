// Standard error caught while the X library opens the display.
#include "captured_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace corvane::graphical {

CapturedStderr::~CapturedStderr() { End(); }

void CapturedStderr::Begin() {
  const std::lock_guard lock(mutex_);
  if (saved_ >= 0) return;
  int pipe[2];
  // Non-blocking both ends: a writer never waits on a full pipe, and the
  // reader takes what is there.
  if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // Standard error closed at the start: there is nothing to catch, and
  // the pipe may have taken its number.
  if (pipe[0] <= STDERR_FILENO || pipe[1] <= STDERR_FILENO) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return;
  }
  const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved < 0 || ::dup2(pipe[1], STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    ::close(pipe[0]);
    ::close(pipe[1]);
    return;
  }
  ::close(pipe[1]);
  saved_ = saved;
  reading_ = pipe[0];
}

std::string CapturedStderr::End() {
  const std::lock_guard lock(mutex_);
  if (saved_ < 0) return "";
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  std::string text;
  char bytes[512];
  for (ssize_t got; (got = ::read(reading_, bytes, sizeof bytes)) > 0;)
    text.append(bytes, static_cast<std::size_t>(got));
  ::close(reading_);
  reading_ = -1;
  return text;
}

}  // namespace corvane::graphical
