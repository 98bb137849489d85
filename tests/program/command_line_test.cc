// The command line: --help and --version are answered without the job, an
// option the program does not know is refused without it, and plain words
// leave the job to run as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Runs the program as a child process on a scratch drive with a new copy of the job's table, then
// compares the exit code, the output, the bytes of the table and the drive's listing. Each test
// makes its own TableOnDrive, so no run sees what another left. Answers and refusals must leave
// the table byte for byte as it was, while ignored words must end with the same table as a full
// run of the job.
const std::string kVersionAnswer = "aging-reset " AGING_RESET_VERSION
                                   "\n"
                                   "Copyright (C) 2026 The aging-reset developers. All rights reserved.\n";
const std::string kHelpFirstLine = "Usage: aging-reset [--help | --version]\n";
const std::string kHelpLastLine = "See aging-reset(1) for the details.\n";

// The job's table on a drive that is also the run's current directory, so a
// log or journal left by the run shows in the drive's listing.
struct TableOnDrive {
  JobTable table = StandardJobTable(kDbase3);
  // Members are initialised in the order they are declared: the image needs the table, the path
  // needs the image and the drive, and the listing must be taken after the file is put there.
  // Reordering them breaks the set-up.
  std::string before = TableImage(kDbase3, table.fields, table.before);
  ScratchDrive drive;
  std::string path = drive.Put(kTablePath, before);
  std::vector<std::string> listing = drive.Listing();

  ChildResult Run(const std::vector<std::string>& arguments, std::map<std::string, std::string> environment = {}) {
    std::vector<std::string> argv = {AGING_RESET};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Set after the caller's entries are in the map, so every run made here works on the scratch
    // drive, whatever the caller passed.
    environment["CORVANE_DRIVE_C"] = drive.root();
    return RunChild({.argv = argv, .directory = drive.root(), .environment = environment, .unset = kUnsetInChildren});
  }

  // The bytes include the header with its date, so even a commit that changed no record but
  // stamped the header would show. The listing catches files that were added, removed or renamed.
  void ExpectUntouched() const {
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(drive.Listing(), listing);
  }
};

// Pins just the two ends of the help, so the text between them can change without touching this
// test.
bool IsHelp(const std::string& text) { return text.starts_with(kHelpFirstLine) && text.ends_with(kHelpLastLine); }

struct Question {
  const char* name;
  std::vector<std::string> arguments;
  bool help;  // the answer expected: help, or else the version
};

class AnsweredQuestion : public ::testing::TestWithParam<Question> {};

TEST_P(AnsweredQuestion, AnswersOnStandardOutputAndLeavesTableAlone) {
  TableOnDrive setup;

  const ChildResult run = setup.Run(GetParam().arguments);

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  if (GetParam().help) {
    EXPECT_TRUE(IsHelp(run.out)) << run.out;
  } else {
    EXPECT_EQ(run.out, kVersionAnswer);
  }
  setup.ExpectUntouched();
}

// The last two cases show that the first argument decides: --help followed by --version gives the
// help, and a word after --version changes nothing.
INSTANTIATE_TEST_SUITE_P(FirstArgument, AnsweredQuestion,
                         ::testing::Values(Question{"Help", {"--help"}, true},
                                           Question{"Version", {"--version"}, false},
                                           Question{"HelpBeforeMoreWords", {"--help", "--version"}, true},
                                           Question{"VersionBeforeMoreWords", {"--version", "nightly"}, false}),
                         CaseName());

struct Ignored {
  const char* name;
  std::vector<std::string> arguments;
};

class IgnoredArguments : public ::testing::TestWithParam<Ignored> {};

// Exit code 0 and silence alone would also fit a program that did nothing. The table with its
// records reset and today's stamp proves that the job ran.
TEST_P(IgnoredArguments, JobRunsInSilence) {
  TableOnDrive setup;

  const ChildResult run = setup.Run(GetParam().arguments);

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(setup.path), StampedToday(TableImage(kDbase3, setup.table.fields, setup.table.after)));
  EXPECT_EQ(setup.drive.Listing(), setup.listing);
}

// EmptyArgument passes one argument of length zero, which is not the same as passing none.
INSTANTIATE_TEST_SUITE_P(Words, IgnoredArguments,
                         ::testing::Values(Ignored{"AWordOfTheCaller", {"nightly"}},
                                           Ignored{"TwoWords", {"run", "now"}}, Ignored{"EmptyArgument", {""}}),
                         CaseName());

struct Refused {
  const char* name;
  std::vector<std::string> arguments;
  // Differs from the argument itself where that holds control characters: the single byte 0x1B is
  // expected as the four characters \x1B, so the message cannot steer a terminal.
  const char* shown;  // the option as the usage line names it
};

class RefusedOption : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedOption, EndsWithUsageAndCode2BeforeTouchingTheTable) {
  TableOnDrive setup;

  const ChildResult run = setup.Run(GetParam().arguments);

  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, std::string("aging-reset: unknown option '") + GetParam().shown +
                         "'; usage: aging-reset [--help | --version]\n");
  setup.ExpectUntouched();
}

// A lone dash and a double dash count as options too. Help is matched exactly, so capitals or an
// added value are refused, and so is --help after a plain word. Of two unknown options the first
// is named.
INSTANTIATE_TEST_SUITE_P(Options, RefusedOption,
                         ::testing::Values(Refused{"ShortHelp", {"-h"}, "-h"},
                                           Refused{"DryRun", {"--dry-run"}, "--dry-run"},
                                           Refused{"ShortDryRun", {"-n"}, "-n"}, Refused{"Dash", {"-"}, "-"},
                                           Refused{"DoubleDash", {"--"}, "--"},
                                           Refused{"HelpInCapitals", {"--HELP"}, "--HELP"},
                                           Refused{"HelpWithValue", {"--help=all"}, "--help=all"},
                                           Refused{"HelpAsSecondArgument", {"run", "--help"}, "--help"},
                                           Refused{"FirstOfTwoOptions", {"-x", "-y"}, "-x"},
                                           Refused{"ControlCharacters", {"-\x1b[2J"}, "-\\x1B[2J"}),
                         CaseName());

TEST(CommandLine, HelpAndRefusalComeBeforeTheRuntimeVersionTest) {
  TableOnDrive setup;

  // Both runs get the library path of the other runtime, yet must end as they do without it: help
  // with 0, the unknown option with 2.
  const ChildResult help = setup.Run({"--help"}, {{"LD_LIBRARY_PATH", RUNTIME_1_81}});
  const ChildResult refused = setup.Run({"-n"}, {{"LD_LIBRARY_PATH", RUNTIME_1_81}});

  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(IsHelp(help.out)) << help.out;
  EXPECT_EQ(refused.exit_code, 2);
  setup.ExpectUntouched();
}

TEST(CommandLine, AnswerThatCannotBeWrittenIsAFailure) {
  TableOnDrive setup;

  // The shell takes the argument after the script as $0, here the program's path. With exec the
  // program replaces the shell, so the exit code is its own. Every write to /dev/full fails with
  // "No space left on device", while standard error is still collected.
  const ChildResult run = RunChild({.argv = {"/bin/sh", "-c", "exec \"$0\" --version >/dev/full", AGING_RESET},
                                    .directory = setup.drive.root(),
                                    .environment = {{"CORVANE_DRIVE_C", setup.drive.root()}},
                                    .unset = kUnsetInChildren});

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "aging-reset: write error: No space left on device\n");
  setup.ExpectUntouched();
}

}  // namespace
}  // namespace program_test
