// The program at the edges of its process, when a write or the sync of the
// commit fails and the run ends by the error's road (log, exit code 1, the
// exit procedure rolls the table back): started with its standard
// descriptors closed, with standard error on a pipe nobody reads or nobody
// ever will, and under a file-size limit. Each leaves the table as a run
// with ordinary descriptors leaves it, and a stop still ends the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "aging_reset_run.h"
#include "faulty_run.h"
#include "file_contents.h"
#include "tmux_session.h"

extern char** environ;

namespace crash_test {
namespace {

using namespace test_support;

constexpr uint32_t kRecords = 50;
constexpr char kFailedSync[] = "fdatasync:VIDF06.DBF:1:5";
// Before anything reaches the table: nothing puts its bytes back afterwards.
constexpr char kFailedJournal[] = "pwrite:-journal-new:1:28";
constexpr auto kDeadline = std::chrono::seconds(30);

// How a child ended, for the runs started here with descriptors of our own.
struct Ended {
  int exit_code = -1;
  int signal = 0;
};

class ProcessEdges : public ::testing::Test {
 protected:
  // The environment of a run on `drive_`: ours, with the faults and the drive.
  std::vector<std::string> Environment(std::map<std::string, std::string> faults) const {
    faults["CORVANE_DRIVE_C"] = drive_.root();
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string entry = *variable;
      const std::string name = entry.substr(0, entry.find('='));
      if (!faults.contains(name) && !name.starts_with("CORVANE_") && name != "LD_LIBRARY_PATH") {
        variables.push_back(entry);
      }
    }
    for (const auto& [name, value] : FaultEnvironment(faults)) variables.push_back(name + "=" + value);
    return variables;
  }

  // The program with standard input and output on /dev/null and standard
  // error on `err`; `meanwhile` runs once it is started.
  Ended RunWithStandardError(int err, const std::function<void(pid_t)>& meanwhile = {}) const {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    posix_spawn_file_actions_addchdir_np(&actions, drive_.root().c_str());
    std::vector<std::string> variables = Environment({{"CORVANE_FAULT_FAIL", kFailedSync}});
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = AGING_RESET;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Ended ended;
    if (spawned != 0) return ended;
    if (meanwhile) meanwhile(pid);
    // A child that outlives its deadline is killed, so that no test hangs on it.
    int status = 0;
    for (const auto deadline = std::chrono::steady_clock::now() + kDeadline; waitpid(pid, &status, WNOHANG) == 0;) {
      if (std::chrono::steady_clock::now() > deadline) kill(pid, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) ended.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    return ended;
  }

  // The program through the shell, which first runs `shell_setup`.
  ChildResult RunAfter(const std::string& shell_setup, std::map<std::string, std::string> faults) const {
    faults["CORVANE_DRIVE_C"] = drive_.root();
    return RunChild({.argv = {"/bin/sh", "-c", shell_setup + " exec \"$0\"", AGING_RESET},
                     .directory = drive_.root(),
                     .environment = FaultEnvironment(faults),
                     .unset = program_test::kUnsetInChildren});
  }

  std::string Log() const { return ReadFile(drive_.root() + "/KVTERROR.LOG"); }

  const std::string original_ = SampleTable(kRecords);
  ScratchDrive drive_;
  const std::string table_ = drive_.Put(kTablePath, original_);
  const std::vector<std::string> after_the_error_ = {"KVTERROR.LOG", "Quor", "Quor/Data", kTablePath};
};

TEST_F(ProcessEdges, ClosedStandardDescriptorsLeaveTheTableAsOpenOnesDo) {
  ScratchDrive open;
  open.Put(kTablePath, original_);
  const ChildResult with_descriptors = RunWithFaults(open.root(), {{"CORVANE_FAULT_FAIL", kFailedJournal}});
  ASSERT_EQ(with_descriptors.exit_code, 1) << with_descriptors.err;

  const ChildResult closed = RunAfter("exec <&- >&- 2>&-;", {{"CORVANE_FAULT_FAIL", kFailedJournal}});
  EXPECT_EQ(closed.exit_code, 1);
  EXPECT_EQ(closed.err, "") << "standard error was closed";
  EXPECT_TRUE(ReadFile(table_) == ReadFile(open.root() + "/" + kTablePath)) << "the table is not what it should be";
  EXPECT_NE(Log().find("oError:operation    : DBCOMMIT"), std::string::npos) << Log();
  EXPECT_EQ(drive_.Listing(), after_the_error_);
}

TEST_F(ProcessEdges, StopEndsTheRunWhileStandardErrorIsFull) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // Filled through a description of our own, so that the child's blocks.
  const std::string write_end = "/proc/self/fd/" + std::to_string(pipe_ends[1]);
  const int filler = open(write_end.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'x');
  while (write(filler, block.data(), block.size()) > 0) {
  }
  close(filler);

  const Ended ended = RunWithStandardError(pipe_ends[1], [&](pid_t program) {
    // The log is written before the first line for standard error.
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return Exists(drive_.root() + "/KVTERROR.LOG"); }));
    kill(program, SIGTERM);
  });
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  EXPECT_EQ(ended.signal, SIGTERM) << "exit code " << ended.exit_code;
  EXPECT_TRUE(ReadFile(table_) == original_) << "the table is rolled back";
  EXPECT_EQ(drive_.Listing(), after_the_error_) << "no journal";
}

TEST_F(ProcessEdges, StandardErrorThatNobodyReadsAnyMoreIsGivenUp) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  close(pipe_ends[0]);
  const Ended ended = RunWithStandardError(pipe_ends[1]);
  close(pipe_ends[1]);
  EXPECT_EQ(ended.signal, 0) << "not ended by SIGPIPE";
  EXPECT_EQ(ended.exit_code, 1);
  EXPECT_TRUE(ReadFile(table_) == original_);
  EXPECT_NE(Log().find("oError:operation    : DBCOMMIT"), std::string::npos) << Log();
  EXPECT_EQ(drive_.Listing(), after_the_error_);
}

TEST_F(ProcessEdges, FileSizeLimitIsAWriteErrorAndTheNextRunCompletes) {
  // In blocks of 1,024 bytes: smaller than the journal (a header page and the
  // table's two pages), larger than the log whatever the length of the paths
  // it names.
  const ChildResult limited = RunAfter("ulimit -f 8;", {});
  EXPECT_EQ(limited.signal, 0) << "not ended by SIGXFSZ";
  EXPECT_EQ(limited.exit_code, 1) << limited.err;
  EXPECT_NE(limited.err.find("Write error"), std::string::npos) << limited.err;
  EXPECT_NE(Log().find("oError:description  : Write error"), std::string::npos) << Log();
  EXPECT_TRUE(ReadFile(table_) == original_);
  EXPECT_EQ(drive_.Listing(), after_the_error_) << "no journal";

  const ChildResult next = RunAfter("", {});
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_FALSE(ReadFile(table_) == original_) << "the next run resets the table";
}

}  // namespace
}  // namespace crash_test
