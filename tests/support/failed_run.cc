// Whether a failed run ended as it must, read from its output and its log.
#include "failed_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "file_contents.h"
#include "logged_error.h"

namespace program_test {

using test_support::ChildResult;
using test_support::ReadFile;

// Checks a finished run from the outside in: how it ended, what its two output streams hold, and
// then whether the log on the drive contains each expected line.
void ExpectErrorLogged(const ChildResult& run, const ScratchDrive& drive, const std::vector<std::string>& log_lines,
                       const std::string& account) {
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  // An account of "VIDF06.DBF: unchanged" must be the last line of standard error, after the
  // prefix "aging-reset: ". With an empty account the suffix is empty and matches any output.
  const std::string account_line = account.empty() ? "" : "\naging-reset: " + account + "\n";
  EXPECT_TRUE(run.err.ends_with(account_line)) << run.err;
  EXPECT_TRUE(test_support::IsLoggedErrorOutput(run.err.substr(0, run.err.size() - account_line.size()), drive.root(),
                                                kErrorLog));
  const std::string path = drive.root() + "/" + kErrorLog;
  // ASSERT leaves the function here, since reading a log that does not exist would throw.
  ASSERT_TRUE(std::filesystem::exists(path)) << "no error log";
  const std::string log = ReadFile(path);
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const std::string& expected : log_lines) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << "the log lacks the line\n  " << expected << "\nlog:\n"
        << log;
  }
}

}  // namespace program_test
