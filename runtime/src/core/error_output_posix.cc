#include "core/error_output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "console/terminal_signals.h"

namespace corvane {
namespace {

// No more than a pipe takes in one piece once poll() finds room in it (the
// smallest PIPE_BUF a system may have), so that the write itself does not wait.
constexpr std::size_t kPiece = 512;

enum class Waiting { kUntilRoom, kNone };

// True once standard error has room; false when the bytes are to be given up.
bool RoomFor(Waiting waiting) {
  for (;;) {
    pollfd watched[2] = {{STDERR_FILENO, POLLOUT, 0}, {-1, POLLIN, 0}};
    if (waiting == Waiting::kUntilRoom) watched[1].fd = console::StopDescriptor();
    const int ready = poll(watched, 2, waiting == Waiting::kUntilRoom ? -1 : 0);
    if (ready < 0 && errno == EINTR) continue;  // a stop that came shows in the descriptor
    if (ready <= 0 || watched[1].revents != 0) return false;
    return (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) == 0 && (watched[0].revents & POLLOUT) != 0;
  }
}

void Write(std::string_view bytes, Waiting waiting) {
  const int saved_errno = errno;
  while (!bytes.empty() && RoomFor(waiting)) {
    const ssize_t written = write(STDERR_FILENO, bytes.data(), std::min(bytes.size(), kPiece));
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0 || (errno != EINTR && errno != EAGAIN)) {
      break;  // closed or broken: nobody reads what is left
    }
  }
  errno = saved_errno;
}

}  // namespace

void WriteErrorOutput(std::string_view bytes) { Write(bytes, Waiting::kUntilRoom); }

void WriteErrorOutputWithoutWaiting(std::string_view bytes) { Write(bytes, Waiting::kNone); }

}  // namespace corvane
