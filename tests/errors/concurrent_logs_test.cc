// Runs that meet their error at the same moment in one working directory:
// each log left holds one whole report, and each notice names a file that
// holds one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_contents.h"
#include "logged_error.h"
#include "program_runs.h"

namespace errors_test {
namespace {

using namespace test_support;

constexpr std::size_t kRuns = 10;
const std::string kReportStart = "\n" + std::string(78, '-') + "\nERROR LOG of ";
const std::string kNotice = "\n\rError log was written to the file ";

::testing::AssertionResult OneWholeReport(const std::string& name, const std::string& log) {
  if (log.rfind(kReportStart, 0) != 0) return ::testing::AssertionFailure() << name << " begins elsewhere:\n" << log;
  if (log.find("ERROR LOG of", kReportStart.size()) != std::string::npos) {
    return ::testing::AssertionFailure() << name << " holds more than one report:\n" << log;
  }
  if (log.find('\0') != std::string::npos) return ::testing::AssertionFailure() << name << " holds NUL bytes";
  const std::size_t last_line = log.rfind("\nCalled from MAIN(");
  if (last_line == std::string::npos || log.find('\n', last_line + 1) != log.size() - 1) {
    return ::testing::AssertionFailure() << name << " ends elsewhere:\n" << log;
  }
  return ::testing::AssertionSuccess();
}

class ConcurrentLogsTest : public ::testing::Test, protected ProgramPlaces {};

TEST_F(ConcurrentLogsTest, EveryLogHoldsOneWholeReportAndEveryNoticeNamesOne) {
  // Each run misses the table on a drive of its own, whose path in the
  // report gives each report a length of its own. The runs wait at a gate,
  // so that they start together.
  const std::string gate = dir_.File("gate");
  std::vector<std::unique_ptr<StartedChild>> runs;
  for (std::size_t i = 0; i < kRuns; ++i) {
    const std::string drive = dir_.File("drive" + std::string(i, 'x'));
    std::filesystem::create_directories(drive + "/Quor/Data");
    ChildRequest request = ProgramRequest("");
    request.environment["CORVANE_DRIVE_C"] = drive;
    request.argv = {"/bin/sh", "-c", "while [ ! -e \"$1\" ]; do :; done; exec \"$0\"", AGING_RESET_PATH, gate};
    runs.push_back(std::make_unique<StartedChild>(request));
  }
  WriteFile(gate, "");

  std::vector<ChildResult> ended;
  for (auto& started : runs) ended.push_back(started->Finish());

  // A run that ended early may see its log taken anew by a later one, as
  // by the next night's run: the file then holds the later run's report.
  for (const ChildResult& run : ended) {
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 1);
    const std::size_t notice = run.err.rfind(kNotice);
    ASSERT_NE(notice, std::string::npos) << run.err;
    const std::string name = run.err.substr(notice + kNotice.size());
    EXPECT_TRUE(IsLoggedErrorOutput(run.err, work_, name));
    EXPECT_TRUE(OneWholeReport(name, ReadFile(work_ + "/" + name)));
  }
  for (const auto& entry : std::filesystem::directory_iterator(work_)) {
    EXPECT_TRUE(OneWholeReport(entry.path().filename().string(), ReadFile(entry.path().string())));
  }
}

}  // namespace
}  // namespace errors_test
