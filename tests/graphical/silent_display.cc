// Display numbers of the test's own, and the display that never answers.
#include "silent_display.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace graphical_test {
namespace {

std::string LockPath(int number) { return "/tmp/.X" + std::to_string(number) + "-lock"; }

// A listening socket at the abstract name of display :number; -1 when taken.
int Listen(int number) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] == 0: abstract
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<DisplayNumber> DisplayNumber::Claim() {
  constexpr int kFirst = 600;
  constexpr int kLast = 700;
  for (int number = kFirst; number < kLast; ++number) {
    // The lock file as a server writes it: its process id in ten columns.
    const int lock = ::open(LockPath(number).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (lock < 0) continue;
    char pid[16];
    const int n = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
    const bool written = ::write(lock, pid, static_cast<std::size_t>(n)) == n;
    ::close(lock);
    if (written) return DisplayNumber(number);
    ::unlink(LockPath(number).c_str());
  }
  return std::nullopt;
}

DisplayNumber::~DisplayNumber() {
  if (number_ >= 0) ::unlink(LockPath(number_).c_str());
}

std::optional<SilentDisplay> SilentDisplay::Open() {
  // A number whose socket another process holds all the same is passed
  // over, and kept claimed until a free one is found.
  std::vector<DisplayNumber> passed_over;
  while (std::optional<DisplayNumber> number = DisplayNumber::Claim()) {
    const int fd = Listen(number->number());
    if (fd >= 0) return SilentDisplay(std::move(*number), fd);
    passed_over.push_back(std::move(*number));
  }
  return std::nullopt;
}

SilentDisplay::SilentDisplay(SilentDisplay&& other) noexcept
    : number_(std::move(other.number_)), socket_(other.socket_) {
  other.socket_ = -1;
}

SilentDisplay::~SilentDisplay() {
  if (socket_ >= 0) ::close(socket_);
}

}  // namespace graphical_test
