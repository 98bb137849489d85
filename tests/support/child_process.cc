// Child processes for tests: posix_spawn, two pipes drained with poll.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

// Starts a child with its output and error on two pipes, collects both until they close or the
// deadline passes, then reaps it and reports how it ended. The constructor spawns, and Finish
// drains, waits and fills the result. Kill and the destructor both end in Finish, and pid_ at -1
// marks a child already reaped, so later calls do nothing.
extern char** environ;

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// A trailing * matches by prefix, so CORVANE_DRIVE_* drops CORVANE_DRIVE_C; other entries must
// equal the whole name.
bool Unset(std::string_view name, const std::vector<std::string>& unset) {
  for (const std::string& entry : unset) {
    if (entry.ends_with('*') ? name.starts_with(std::string_view(entry).substr(0, entry.size() - 1)) : name == entry) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> ChildEnvironment(const ChildRequest& request) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string name(text.substr(0, text.find('=')));
    // Inherited names the request sets are skipped, so no such name appears twice. The unset list
    // filters inherited entries only: a variable can be dropped here and still be given by the
    // request.
    if (Unset(name, request.unset) || request.environment.count(name) > 0) continue;
    entries.emplace_back(text);
  }
  for (const auto& [name, value] : request.environment) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the strings' own buffers, so the vector passed in must outlive them and
// stay unchanged until the spawn. The closing null is what exec expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void Check(int err, const std::string& what) {
  if (err != 0) throw std::runtime_error(what + ": " + std::strerror(err));
}

// Reads both pipes until both are closed; false when the deadline came first.
bool Drain(int out_fd, int err_fd, Clock::time_point deadline, ChildResult* result) {
  // Both pipes are polled together because a child blocked on one full pipe would never close the
  // other.
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&result->out, &result->err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A poll that times out returns 0, marks nothing ready and comes back here; less than a
    // millisecond left also counts as late.
    if (left.count() <= 0) return false;
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;  // the child is then killed like a late one
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll ignores a negative descriptor, so a finished pipe drops out while the other is
        // still read.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

}  // namespace

StartedChild::StartedChild(const ChildRequest& request) : deadline_(request.deadline) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) Check(errno, "pipe2");
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    Check(err, "pipe2");
  }

  posix_spawn_file_actions_t actions;
  Check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
  Check(posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0), "addopen");
  // The copies made by dup2 survive exec while the close-on-exec originals do not. The parent
  // closes its write ends after the spawn as well; otherwise the reads would never see end of
  // file.
  Check(posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO), "adddup2");
  Check(posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO), "adddup2");
  if (!request.directory.empty()) {
    Check(posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str()), "addchdir");
  }

  std::vector<std::string> argv = request.argv;
  std::vector<std::string> environment = ChildEnvironment(request);
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> environment_pointers = Pointers(environment);

  start_ = Clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, argv_pointers[0], &actions, nullptr, argv_pointers.data(), environment_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    // posix_spawn returns its error number instead of setting errno.
    Check(spawned, "posix_spawn " + argv[0]);
  }
  pid_ = pid;
  out_fd_ = out_pipe[0];
  err_fd_ = err_pipe[0];
}

StartedChild::~StartedChild() { Kill(); }

ChildResult StartedChild::Kill() {
  if (pid_ >= 0) ::kill(pid_, SIGKILL);
  return Finish();
}

void StartedChild::Signal(int signal_number) const {
  if (pid_ >= 0) ::kill(pid_, signal_number);
}

ChildResult StartedChild::Finish() {
  ChildResult result;
  if (pid_ < 0) return result;
  // The time allowed runs from the start of the child, not from this call. Output read before a
  // timeout is kept.
  result.timed_out = !Drain(out_fd_, err_fd_, start_ + deadline_, &result);
  ::close(out_fd_);
  ::close(err_fd_);
  // Without the kill, waitpid could block for as long as the late child runs.
  if (result.timed_out) ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the pid may be reused by another process, so Signal and Kill must no longer send
  // to it.
  pid_ = -1;
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
  // Only one of the two is filled: an exit code for a normal exit, a signal number for a child
  // ended by one.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ChildResult RunChild(const ChildRequest& request) { return StartedChild(request).Finish(); }

}  // namespace test_support
