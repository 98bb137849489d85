// Display numbers of the test's own, and the display that never answers.
#include "silent_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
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

// The socket's first free number, kept claimed with it; nullopt when none is free.
std::optional<std::pair<DisplayNumber, int>> ListenOnAFreeNumber() {
  // A number whose socket another process holds all the same is passed
  // over, and kept claimed until a free one is found.
  std::vector<DisplayNumber> passed_over;
  while (std::optional<DisplayNumber> number = DisplayNumber::Claim()) {
    const int fd = Listen(number->number());
    if (fd >= 0) return std::make_pair(std::move(*number), fd);
    passed_over.push_back(std::move(*number));
  }
  return std::nullopt;
}

bool ReadAll(int fd, void* bytes, std::size_t size) {
  auto* at = static_cast<char*>(bytes);
  while (size > 0) {
    const ssize_t got = ::read(fd, at, size);
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

std::size_t Padded(std::size_t size) { return (size + 3) / 4 * 4; }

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
  auto listening = ListenOnAFreeNumber();
  if (!listening) return std::nullopt;
  return SilentDisplay(std::move(listening->first), listening->second);
}

SilentDisplay::SilentDisplay(SilentDisplay&& other) noexcept
    : number_(std::move(other.number_)), socket_(other.socket_) {
  other.socket_ = -1;
}

SilentDisplay::~SilentDisplay() {
  if (socket_ >= 0) ::close(socket_);
}

std::unique_ptr<RefusingDisplay> RefusingDisplay::Open(std::string reason) {
  auto listening = ListenOnAFreeNumber();
  if (!listening) return nullptr;
  return std::unique_ptr<RefusingDisplay>(
      new RefusingDisplay(std::move(listening->first), listening->second, std::move(reason)));
}

RefusingDisplay::RefusingDisplay(DisplayNumber number, int socket, std::string reason)
    : number_(std::move(number)), socket_(socket), reason_(std::move(reason)) {
  if (::pipe2(stop_, O_CLOEXEC) != 0) stop_[0] = stop_[1] = -1;
  serving_ = std::thread([this] { Serve(); });
}

RefusingDisplay::~RefusingDisplay() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(stop_[1], &byte, 1);
  serving_.join();
  for (int fd : {socket_, stop_[0], stop_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

// The set-up request: byte order, protocol version, the lengths of the
// authorisation's name and data, then both, padded. The refusal: 0, the
// reason's length, the protocol version, the length of what follows in
// words, then the reason, padded.
void RefusingDisplay::Serve() {
  for (;;) {
    pollfd ready[2] = {{socket_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(ready, 2, -1) < 0 || ready[1].revents != 0) return;
    const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    unsigned char request[12];
    if (ReadAll(client, request, sizeof request)) {
      const bool little = request[0] == 'l';
      auto word = [&](int at) {
        return little ? request[at] | request[at + 1] << 8 : request[at] << 8 | request[at + 1];
      };
      std::vector<char> authorisation(Padded(static_cast<std::size_t>(word(6))) +
                                      Padded(static_cast<std::size_t>(word(8))));
      if (ReadAll(client, authorisation.data(), authorisation.size())) {
        const std::size_t words = Padded(reason_.size()) / 4;
        auto put = [&](std::uint16_t value) {
          return little ? std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}
                        : std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
        };
        std::string refusal = {0, static_cast<char>(reason_.size())};
        refusal += put(11) + put(0) + put(static_cast<std::uint16_t>(words)) + reason_;
        refusal.resize(8 + words * 4, '\0');
        [[maybe_unused]] const ssize_t sent = ::write(client, refusal.data(), refusal.size());
      }
    }
    ::close(client);
  }
}

}  // namespace graphical_test
