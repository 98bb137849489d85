// The private X server: Xvfb with -displayfd, read with a deadline, and
// -noreset, so that what a test sets on the desktop outlives its connection.
#include "xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace graphical_test {
namespace {

constexpr int kDisplayFd = 3;
constexpr auto kStartTime = std::chrono::seconds(15);

// Asks the server to end, so that it takes its lock file and socket with
// it, and kills it when it does not within a second.
void Reap(pid_t pid) {
  ::kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The server takes connections; false when it does not within seconds.
bool Answers(const std::string& display) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    if (Display* connection = XOpenDisplay(display.c_str())) {
      XCloseDisplay(connection);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// The display number the server writes, one line, once it listens.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kStartTime;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd ready{fd, POLLIN, 0};
    const int n = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";
    char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return "";
    if (c == '\n') return number;
    number += c;
  }
}

}  // namespace

std::unique_ptr<XvfbServer> XvfbServer::Start(int width, int height, int dpi, std::string* why_not) {
  // A server may lose the race for its display number to a server of
  // another test and then take no connections: another one is started.
  constexpr int kAttempts = 3;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    std::unique_ptr<XvfbServer> server = StartOnce(width, height, dpi, why_not);
    if (!server) return nullptr;
    if (Answers(server->display())) return server;
    *why_not = "Xvfb on " + server->display() + " takes no connections";
  }
  return nullptr;
}

std::unique_ptr<XvfbServer> XvfbServer::StartOnce(int width, int height, int dpi, std::string* why_not) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    *why_not = std::string("pipe2: ") + std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, report[1], kDisplayFd);
  std::vector<std::string> argv = {
      "Xvfb",      "-displayfd", std::to_string(kDisplayFd),
      "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten", "tcp",        "-noreset"};
  if (dpi > 0) argv.insert(argv.end(), {"-dpi", std::to_string(dpi)});
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(report[1]);
  if (spawned != 0) {
    ::close(report[0]);
    *why_not = std::string("Xvfb cannot be started: ") + std::strerror(spawned);
    return nullptr;
  }
  const std::string number = ReadDisplayNumber(report[0]);
  ::close(report[0]);
  if (number.empty()) {
    Reap(pid);
    *why_not = "Xvfb did not report a display";
    return nullptr;
  }
  return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}

XvfbServer::~XvfbServer() { Kill(); }

void XvfbServer::Pause() {
  if (pid_ >= 0) ::kill(pid_, SIGSTOP);
}

void XvfbServer::Resume() {
  if (pid_ >= 0) ::kill(pid_, SIGCONT);
}

void XvfbServer::Kill() {
  if (pid_ < 0) return;
  Resume();
  Reap(pid_);
  pid_ = -1;
}

bool GraphicalTestsRequired() {
  const char* required = std::getenv("CORVANE_GRAPHICAL_TESTS");
  return required != nullptr && std::strcmp(required, "required") == 0;
}

}  // namespace graphical_test
