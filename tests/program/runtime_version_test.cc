// The program's version test against runtimes that report other releases, chosen through LD_LIBRARY_PATH.
#include <gtest/gtest.h>

#include <string>

#include "aging_reset_run.h"
#include "case_name.h"
#include "file_contents.h"
#include "job_table.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace program_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// The program's own exit code for a runtime older than 1.82.0; a process
// passes on only its low byte.
constexpr int kRuntimeTooOld = 999 & 0xFF;

struct Runtime {
  const char* name;
  const char* directory;
};

class OtherRuntime : public ::testing::TestWithParam<Runtime> {};

// The dynamic loader's own report of where the runtime comes from; the
// program does not run.
std::string LoadedRuntime(const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> trace = env;
  trace["LD_TRACE_LOADED_OBJECTS"] = "1";
  const ChildResult run = RunChild({.argv = {AGING_RESET}, .environment = trace, .unset = kUnsetInChildren});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string key = "libcorvane.so.1 => ";
  const size_t at = run.out.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  return run.out.substr(start, run.out.find(' ', start) - start);
}

TEST(RuntimeSearch, LibraryPathComesBeforeTheProgramsRunpath) {
  EXPECT_EQ(LoadedRuntime({}), std::string(BUILT_RUNTIME) + "/libcorvane.so.1");
  EXPECT_EQ(LoadedRuntime({{"LD_LIBRARY_PATH", RUNTIME_1_81}}), std::string(RUNTIME_1_81) + "/libcorvane.so.1");
}

TEST(RuntimeVersion, OlderThanOnePointEightyTwoEndsRunSilentlyBeforeTouchingTable) {
  const JobTable table = StandardJobTable(kDbase3);
  const std::string image = TableImage(kDbase3, table.fields, table.before);
  ScratchDrive drive;
  const std::string path = drive.Put(kTablePath, image);

  const ChildResult run = RunAgingReset(drive.root(), {{"LD_LIBRARY_PATH", RUNTIME_1_81}});

  EXPECT_EQ(run.exit_code, kRuntimeTooOld);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(path), image);
}

TEST_P(OtherRuntime, ResetsTable) {
  const JobTable table = StandardJobTable(kDbase3);
  ScratchDrive drive;
  const std::string path = drive.Put(kTablePath, TableImage(kDbase3, table.fields, table.before));

  const ChildResult run = RunAgingReset(drive.root(), {{"LD_LIBRARY_PATH", GetParam().directory}});

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(path), StampedToday(TableImage(kDbase3, table.fields, table.after)));
}

// Every symbol is bound at load: a runtime without the marker stops the
// program before any of it runs, even before --version is answered.
TEST(RuntimeVersion, RuntimeWithoutTheVersionMarkerFailsToLoadTheProgram) {
  const JobTable table = StandardJobTable(kDbase3);
  const std::string image = TableImage(kDbase3, table.fields, table.before);
  ScratchDrive drive;
  const std::string path = drive.Put(kTablePath, image);
  const std::vector<std::string> listing = drive.Listing();
  const std::map<std::string, std::string> lacking = {{"LD_LIBRARY_PATH", RUNTIME_WITHOUT_MARKER}};

  const ChildResult version =
      RunChild({.argv = {AGING_RESET, "--version"}, .environment = lacking, .unset = kUnsetInChildren});
  const ChildResult run = RunAgingReset(drive.root(), lacking);

  for (const ChildResult* result : {&version, &run}) {
    EXPECT_EQ(result->exit_code, 127);
    EXPECT_EQ(result->out, "");
    EXPECT_NE(result->err.find("undefined symbol: __This_executable_needs_version_1_82_0"), std::string::npos)
        << result->err;
  }
  EXPECT_EQ(ReadFile(path), image);
  EXPECT_EQ(drive.Listing(), listing);
}

INSTANTIATE_TEST_SUITE_P(Releases, OtherRuntime,
                         ::testing::Values(Runtime{"OnePointEightyTwoZeroWithBuildByteSet", RUNTIME_1_82_0},
                                           Runtime{"TwoPointZero", RUNTIME_2_0_0}),
                         CaseName());

}  // namespace
}  // namespace program_test
