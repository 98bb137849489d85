/*
 * Starts a child with its output and error on two pipes, reads both under one deadline, then reaps
 * it and reports how it ended. The environment and argument strings are built first and must live
 * until the spawn returns. A set-up call that fails throws, while a child that fails or runs out
 * of time is reported in the result.
 */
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

extern char** environ;

namespace program_test {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // The first test is a bare prefix and drops every drive variable; the second includes the
    // equals sign, so a longer name such as LD_LIBRARY_PATH_64 stays.
    if (text.starts_with("CORVANE_DRIVE_") || text.starts_with("LD_LIBRARY_PATH=")) continue;
    // An inherited entry gives way to one in extra, so no name appears twice.
    if (extra.count(std::string(text.substr(0, text.find('=')))) > 0) continue;
    env.emplace_back(text);
  }
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

// The pointers lead into the strings, which must neither change nor go away while they are in use.
// The closing null ends the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Takes the error number itself, because the posix_spawn functions return it instead of setting
// errno.
void Check(int err, const char* what) {
  if (err != 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(err));
}

}  // namespace

ChildResult RunChild(const ChildSpec& spec) {
  int out_pipe[2], err_pipe[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 at 1 and
  // 2 lose the flag and stay open.
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) Check(errno, "pipe2");

  posix_spawn_file_actions_t actions;
  Check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
  Check(posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0), "addopen");
  Check(posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1), "adddup2");
  Check(posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2), "adddup2");
  if (!spec.cwd.empty()) Check(posix_spawn_file_actions_addchdir_np(&actions, spec.cwd.c_str()), "addchdir");

  std::vector<std::string> argv = spec.argv;
  std::vector<std::string> env = ChildEnvironment(spec.env);
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> env_pointers = Pointers(env);

  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv_pointers[0], &actions, nullptr, argv_pointers.data(),
                                  env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends, or the reads below would never come to end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawned != 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    Check(spawned, ("posix_spawn " + argv[0]).c_str());
  }

  ChildResult result;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  const Clock::time_point deadline = start + spec.timeout;
  int open_pipes = 2;
  // Both pipes are watched at once, so a child that fills one while the other is quiet does not
  // block.
  while (open_pipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) Check(errno, "poll");
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a hang-up without data leads to a read of 0, which
      // closes the pipe. poll skips an fd of -1.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  // A killed child is waited for too, so it leaves no zombie; it yields signal 9 and keeps
  // exit_code at -1.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ChildResult RunAgingReset(const std::string& drive_root, std::map<std::string, std::string> env) {
  // Set last, so drive_root wins over a CORVANE_DRIVE_C passed in env.
  env["CORVANE_DRIVE_C"] = drive_root;
  return RunChild({{AGING_RESET}, std::move(env), drive_root});
}

}  // namespace program_test
