#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace corvane::console {
namespace {

// Generous: CI machines can be slow, and a passing test never waits this long.
constexpr auto kDeadline = std::chrono::seconds(10);
constexpr std::string_view kCursorQuery = "\x1b[6n";

}  // namespace

PtySession::PtySession(const std::string& term, int cursor_row, const std::function<int()>& body)
    : cursor_row_(cursor_row) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // Whatever the test binary has buffered must not reach the child's terminal.
  std::fflush(nullptr);
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ == 0) {
    setenv("TERM", term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    const int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
}

PtySession::~PtySession() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtySession::Pump(std::chrono::milliseconds timeout) {
  if (master_ < 0) return false;
  pollfd pfd{master_, POLLIN, 0};
  if (poll(&pfd, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO once the child has closed its side
  output_.append(buffer, static_cast<std::size_t>(n));
  for (std::size_t at = output_.find(kCursorQuery, answered_up_to_); at != std::string::npos;
       at = output_.find(kCursorQuery, answered_up_to_)) {
    answered_up_to_ = at + kCursorQuery.size();
    Type("\x1b[" + std::to_string(cursor_row_ + 1) + ";1R");
  }
  return true;
}

bool PtySession::WaitFor(std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (output_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump(std::chrono::milliseconds(20));
  }
  return true;
}

void PtySession::Type(std::string_view keys) {
  if (master_ < 0) return;
  while (!keys.empty()) {
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n <= 0) return;
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtySession::Hangup() {
  close(master_);
  master_ = -1;
}

int PtySession::Wait() {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) break;
    if (std::chrono::steady_clock::now() > deadline) return -1;
    // Keep reading, so that a child writing its last words never blocks.
    if (master_ >= 0) {
      Pump(std::chrono::milliseconds(20));
    } else {
      usleep(20000);
    }
  }
  child_ = -1;
  // Whatever is still in the pty after the exit.
  while (Pump(std::chrono::milliseconds(0))) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace corvane::console
