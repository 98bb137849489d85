// The program as cron and systemd run it: no terminal, next to no
// environment, standard error read by a mail or the journal. The error
// reaches it on a line of its own, before the notice, and the journal keeps
// that line as text.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "file_contents.h"
#include "logged_error.h"
#include "program_runs.h"

namespace errors_test {
namespace {

using namespace test_support;

// The open error of the missing table, as its line shows it: the cause first.
std::string MissingTableMessage(const std::string& drive) {
  return "The table file " + TablePath(drive) +
         " does not exist; Error DBFNTX/1001; Description : Open error; File : VIDF06.DBF; Operation : DBUSEAREA; "
         "Thread ID : 1; File not found; Operating system error : 2; The system cannot find the file specified.";
}

class UnattendedRunTest : public ::testing::Test, protected ProgramPlaces {
 protected:
  // `program` started with nothing in its environment but `assignments`.
  ChildResult RunWithEmptyEnvironment(std::vector<std::string> assignments, std::vector<std::string> prefix = {},
                                      const std::string& program = AGING_RESET_PATH) const {
    ChildRequest request;
    request.argv = {"/usr/bin/env", "-i"};
    request.argv.insert(request.argv.end(), assignments.begin(), assignments.end());
    request.argv.insert(request.argv.end(), prefix.begin(), prefix.end());
    request.argv.push_back(program);
    request.directory = work_;
    return RunChild(request);
  }
  std::string Log() const { return ReadFile(work_ + "/KVTERROR.LOG"); }
};

TEST_F(UnattendedRunTest, AsCronRunsItStandardErrorTellsTheCauseAndWhereTheLogIs) {
  const ChildResult run = RunWithEmptyEnvironment({"CORVANE_DRIVE_C=" + drive_});

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, LoggedErrorOutput("aging-reset", MissingTableMessage(drive_), work_));
}

TEST_F(UnattendedRunTest, EmptyDriveVariableFailsTheOpenAndNamesTheVariable) {
  const ChildResult run = RunWithEmptyEnvironment({"CORVANE_DRIVE_C=", "HOME=" + dir_.path()});

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  const std::string cause =
      "CORVANE_DRIVE_C is set but empty: set it to the directory that drive C: stands for, or unset it";
  EXPECT_TRUE(IsLoggedErrorOutput(run.err, work_));
  EXPECT_NE(run.err.find(cause), std::string::npos) << run.err;
  EXPECT_NE(Log().find("\noError:cargo        : {" + cause + ", 3, Path not found}\n"), std::string::npos) << Log();
}

TEST_F(UnattendedRunTest, NoHomeAnywhereFailsTheOpenAndNamesHome) {
  // A user that the password database does not know, with no HOME.
  constexpr uid_t kStranger = 54321;
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run the program as another user";
  if (::getpwuid(kStranger) != nullptr) GTEST_SKIP() << "user " << kStranger << " is known here";
  if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv (util-linux) is not installed";
  // The program and its runtime where that user can reach them, laid out
  // as in the build tree (the runtime in lib/ beside the program).
  const std::string program = dir_.File("program/aging-reset");
  std::filesystem::create_directories(dir_.File("program/lib"));
  std::filesystem::copy_file(AGING_RESET_PATH, program);
  std::filesystem::copy_file(RUNTIME_PATH, dir_.File("program/lib/libcorvane.so.1"));
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(work_.c_str(), 0777), 0);
  const std::string id = std::to_string(kStranger);

  const ChildResult run =
      RunWithEmptyEnvironment({}, {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"}, program);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_TRUE(IsLoggedErrorOutput(run.err, work_));
  EXPECT_NE(run.err.find("Drive C: names no directory: CORVANE_DRIVE_C is unset, HOME is unset or empty and the "
                         "password database has no home directory for this user"),
            std::string::npos)
      << run.err;
  EXPECT_EQ((run.err + Log()).find("/.local"), std::string::npos) << "a path under \"/\" was looked at";
}

// A private journal: a mount namespace whose mounts are all private, with a
// tmpfs on /run (and on the persistent journal's directory),
// systemd-journald started in it, the program run under systemd-cat, the
// journal read back. Every step has a deadline, and the journal daemon ends
// with the script or at the latest with its own deadline.
const char kJournalScript[] = R"(
mount -t tmpfs -o mode=0755 tmpfs /run || { echo "cannot mount a tmpfs on /run"; exit 77; }
if [ -d /var/log/journal ]; then mount -t tmpfs -o mode=0755 tmpfs /var/log/journal || exit 77; fi
for daemon in /lib/systemd/systemd-journald /usr/lib/systemd/systemd-journald ""; do [ -x "$daemon" ] && break; done
[ -n "$daemon" ] || { echo "systemd-journald is not installed"; exit 77; }
timeout 60 "$daemon" >/dev/null 2>&1 &
journald=$!
trap 'kill $journald 2>/dev/null; wait $journald 2>/dev/null' EXIT
for i in $(seq 200); do [ -S /run/systemd/journal/stdout ] && break; sleep 0.05; done
[ -S /run/systemd/journal/stdout ] || { echo "systemd-journald did not start"; exit 77; }
timeout 30 systemd-cat -t "$2" env CORVANE_DRIVE_C="$3" CORVANE_CONSOLE=none "$1"
for i in $(seq 200); do
  journalctl -q -t "$2" --no-pager -o cat > "$4"
  grep -q "Error log was written" "$4" && exit 0
  sleep 0.05
done
exit 1
)";

TEST_F(UnattendedRunTest, JournalShowsTheErrorLineAsText) {
  if (::geteuid() != 0) GTEST_SKIP() << "a private journal needs root";
  for (const char* tool : {"/usr/bin/unshare", "/usr/bin/systemd-cat", "/usr/bin/journalctl"}) {
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  // Where the mounts cannot be made private (a chroot, whose root is no
  // mount point), a tmpfs on /run would show outside the namespace too.
  const ChildResult trial = RunChild({.argv = {"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/true"}});
  if (trial.exit_code != 0) GTEST_SKIP() << "no private mount namespace here: " << trial.err;
  const std::string identifier = "aging-reset-test-" + std::to_string(::getpid());
  const std::string shown = dir_.File("journal.txt");

  ChildRequest request;
  request.argv = {"/usr/bin/unshare", "-m", "--propagation",  "private",  "/bin/sh", "-c",
                  kJournalScript,     "sh", AGING_RESET_PATH, identifier, drive_,    shown};
  request.directory = work_;
  request.deadline = std::chrono::seconds(90);
  const ChildResult run = RunChild(request);

  ASSERT_FALSE(run.timed_out);
  if (run.exit_code == 77) GTEST_SKIP() << "no private journal here: " << run.out;
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  // Without -a: the line is text, not "[... blob data]"; the notice, which
  // holds a carriage return, is the blob.
  const std::string journal = ReadFile(shown);
  const std::string line = LoggedErrorLine("aging-reset", MissingTableMessage(drive_), work_);
  EXPECT_EQ(journal.rfind(line, 0), 0u) << journal;
}

}  // namespace
}  // namespace errors_test
