#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "console/terminal_signals.h"

namespace corvane::console {
namespace {

// A lone Esc and the start of an arrow key's sequence look alike; the rest
// of a sequence arrives within a few milliseconds, a person is slower.
constexpr int kEscapeWaitMs = 50;
// A terminal that answers cursor queries does so at once; one that does not
// must not hold the program up for long.
constexpr auto kCursorReplyWait = std::chrono::milliseconds(300);
constexpr char kInterruptKey = '\x03';  // Ctrl-C
// A hangup signal reaches a program under a shell once the shell has ended.
constexpr int kHangupSignalWaitMs = 2000;

enum class Fill { kData, kTimeout, kInterrupted, kLost, kStopped };

bool Readable(int fd, int timeout_ms) {
  pollfd pfd{fd, POLLIN, 0};
  return fd >= 0 && poll(&pfd, 1, timeout_ms) > 0;
}

}  // namespace

struct Terminal::Native {
  int fd;
  termios original;

  // Reads what is there into `pending`, waiting up to `timeout_ms` (-1: no
  // limit); sets `lost` when the terminal is gone.
  Fill ReadMore(int timeout_ms, std::string& pending, bool& lost) const;
  Fill LostUnlessStopped(bool hung_up, bool& lost) const;
};

std::unique_ptr<Terminal> Terminal::OpenProcessTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  termios original;
  if (tcgetattr(fd, &original) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<Terminal>(new Terminal(std::make_unique<Native>(Native{fd, original})));
}

Terminal::Terminal(std::unique_ptr<Native> native)
    : native_(std::move(native)), caps_(Capabilities::ForTerminal(native_->fd)) {
  ArmTerminalRestore(native_->fd);
  SetTerminalLeaveSequence(caps_.show_cursor);
}

Terminal::~Terminal() {
  DisarmTerminalRestore();
  tcsetattr(native_->fd, TCSANOW, &native_->original);
  close(native_->fd);
}

TerminalSize Terminal::Size() const {
  winsize ws{};
  if (ioctl(native_->fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    return {ws.ws_row, ws.ws_col};
  }
  return {};
}

bool Terminal::NewlineReturns() const {
  return (native_->original.c_oflag & OPOST) != 0 && (native_->original.c_oflag & ONLCR) != 0;
}

void Terminal::Write(std::string_view bytes) {
  while (!lost_ && !bytes.empty()) {
    const ssize_t n = write(native_->fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      lost_ = true;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Terminal::SetKeyMode(bool on) {
  if (!on) {
    tcsetattr(native_->fd, TCSANOW, &native_->original);
    return;
  }
  termios keys = native_->original;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  keys.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  // ISIG stays on so that Ctrl-C interrupts the program as everywhere else.
  tcsetattr(native_->fd, TCSANOW, &keys);
}

void Terminal::DropTypedAhead() {
  tcflush(native_->fd, TCIFLUSH);
  pending_.clear();
}

Fill Terminal::Native::ReadMore(int timeout_ms, std::string& pending, bool& lost) const {
  if (lost) return Fill::kLost;
  pollfd pfds[2] = {{fd, POLLIN, 0}, {StopDescriptor(), POLLIN, 0}};
  const int ready = poll(pfds, pfds[1].fd >= 0 ? 2 : 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? Fill::kInterrupted : LostUnlessStopped(false, lost);
  if (ready == 0) return Fill::kTimeout;
  if ((pfds[1].revents & POLLIN) != 0) return Fill::kStopped;
  char buffer[256];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Fill::kInterrupted;
  if (n <= 0) return LostUnlessStopped((pfds[0].revents & POLLHUP) != 0 || (n < 0 && errno == EIO), lost);
  pending.append(buffer, static_cast<std::size_t>(n));
  return Fill::kData;
}

Fill Terminal::Native::LostUnlessStopped(bool hung_up, bool& lost) const {
  if (Readable(StopDescriptor(), hung_up ? kHangupSignalWaitMs : 0)) return Fill::kStopped;
  lost = true;
  return Fill::kLost;
}

Terminal::Input Terminal::ReadKey() {
  for (;;) {
    if (TakeWindowSizeChange()) return {Event::kResized, {}};
    if (!pending_.empty() && pending_.front() == kInterruptKey) {
      // Read as a key only where the terminal's own signal keys are off:
      // it still interrupts, as everywhere else.
      pending_.erase(0, 1);
      raise(SIGINT);
      continue;
    }
    if (!pending_.empty()) {
      if (auto key = DecodeKey(pending_, true)) {
        pending_.erase(0, key->length);
        return {Event::kKey, *key};
      }
    }
    switch (native_->ReadMore(pending_.empty() ? -1 : kEscapeWaitMs, pending_, lost_)) {
      case Fill::kLost:
        return {Event::kLost, {}};
      case Fill::kStopped:
        return {Event::kStopped, {}};
      case Fill::kTimeout: {
        const DecodedKey key = *DecodeKey(pending_, false);
        pending_.erase(0, key.length);
        return {Event::kKey, key};
      }
      case Fill::kData:
      case Fill::kInterrupted:
        break;
    }
  }
}

std::optional<std::string> Terminal::ReadLine() {
  for (;;) {
    if (std::optional<std::string> line = TakePendingLine()) return line;
    const Fill fill = native_->ReadMore(-1, pending_, lost_);
    if (fill == Fill::kLost || fill == Fill::kStopped) return std::nullopt;
  }
}

std::optional<CursorPosition> Terminal::QueryCursor() {
  if (caps_.query_cursor.empty() || lost_) return std::nullopt;
  Write(caps_.query_cursor);
  const auto deadline = std::chrono::steady_clock::now() + kCursorReplyWait;
  for (;;) {
    if (auto report = FindCursorReport(pending_)) {
      // Whatever came before the reply was typed ahead of the question.
      pending_.erase(0, report->end);
      return CursorPosition{report->row, report->col};
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    const Fill fill = native_->ReadMore(static_cast<int>(left.count()), pending_, lost_);
    if (fill == Fill::kLost || fill == Fill::kStopped) return std::nullopt;
  }
}

}  // namespace corvane::console
