// Windows paths on this platform: drive letters to directories, and the look-up of each component ignoring case.
#include "files/drive_path.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "scoped_env.h"
#include "scratch_drive.h"

namespace corvane {
namespace {

using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

using program_test::ScratchDrive;
using test_support::ScopedEnv;

// The home directory that the password database gives the running user.
std::string PasswordHome() {
  // getpwuid answers null for a user without an entry. That becomes an empty string, which the
  // test stops on instead of building its expected paths from it.
  const passwd* entry = getpwuid(getuid());
  return entry ? entry->pw_dir : "";
}

// The order of choice is the drive's own variable, then XDG_DATA_HOME if it is an absolute path,
// then HOME, then the password database. An empty or relative XDG_DATA_HOME is passed over, as is
// an empty HOME.
TEST(MapPath, DriveLetterNamesItsVariablesDirectoryOrTheDataHomeFallback) {
  const std::string home = PasswordHome();
  ASSERT_FALSE(home.empty()) << "the running user has no home directory in the password database";
  // An optional without a value stands for a variable that is not set, which must be kept apart
  // from one set to an empty string.
  const struct {
    const char* label;
    std::optional<std::string> drive, xdg, home;
    const char* windows;
    std::string mapped;
  } kCases[] = {
      {"variable", "/drives/c", "/xdg", "/home/u", "C:\\Quor\\Data\\VIDF06.DBF", "/drives/c/Quor/Data/VIDF06.DBF"},
      {"lower-case letter", "/drives/c", {}, {}, "c:\\Quor", "/drives/c/Quor"},
      {"no separator after the colon", "/drives/c", {}, {}, "C:Quor", "/drives/c/Quor"},
      {"data home", {}, "/xdg", "/home/u", "C:\\Quor", "/xdg/corvane/drive_c/Quor"},
      {"empty data home", {}, "", "/home/u", "C:\\Quor", "/home/u/.local/share/corvane/drive_c/Quor"},
      {"relative data home", {}, "xdg", "/home/u", "C:\\Quor", "/home/u/.local/share/corvane/drive_c/Quor"},
      {"home", {}, {}, "/home/u", "C:\\Quor", "/home/u/.local/share/corvane/drive_c/Quor"},
      {"no home", {}, {}, {}, "C:\\Quor", home + "/.local/share/corvane/drive_c/Quor"},
      {"empty home", {}, {}, "", "C:\\Quor", home + "/.local/share/corvane/drive_c/Quor"},
      {"no drive", "/drives/c", {}, {}, "Quor\\Data", "Quor/Data"},
  };
  for (const auto& c : kCases) {
    // Declared inside the loop, so that each case has an environment of its own and takes nothing
    // over from the case before.
    ScopedEnv env;
    env.Set("CORVANE_DRIVE_C", c.drive);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    const ResolvedPath mapped = MapPath(c.windows);
    // The mapping works on the text alone: the outcome is kFound although directories such as
    // /drives/c need not exist.
    EXPECT_EQ(mapped.outcome, ResolvedPath::Outcome::kFound) << c.label;
    EXPECT_EQ(mapped.path, c.mapped) << c.label;
  }
}

// An empty drive variable is reported and does not fall back to the data home, unlike one that is
// not set. In that case path carries the message for the user instead of a path.
TEST(MapPath, EmptyDriveVariableNamesNoDirectoryAndSaysWhich) {
  ScopedEnv env;
  env.Set("CORVANE_DRIVE_D", "");
  env.Set("CORVANE_DRIVE_C", "/drives/c");

  // The letter is given in lower case, while the message names the variable and the drive in upper
  // case.
  const ResolvedPath mapped = MapPath("d:\\Quor");

  EXPECT_EQ(mapped.outcome, ResolvedPath::Outcome::kNoDriveDirectory);
  EXPECT_EQ(mapped.path,
            "CORVANE_DRIVE_D is set but empty: set it to the directory that drive D: stands for, or unset it");
  EXPECT_EQ(MapPath("C:\\Quor").path, "/drives/c/Quor") << "only the drive used counts";
}

struct Lookup {
  const char* name;
  std::vector<const char*> files;  // on drive C:
  const char* windows;
  ResolvedPath::Outcome outcome;
  const char* path;  // relative to the drive
};

class ResolvePathOnDrive : public ::testing::TestWithParam<Lookup> {};

TEST_P(ResolvePathOnDrive, FindsExactNameFirstThenTheOnlyCaseVariant) {
  ScratchDrive drive;
  // Names that differ only in case must become separate files here, so the cases with variants
  // need a file system that tells case apart.
  for (const char* file : GetParam().files) drive.Put(file, "");
  ScopedEnv env;
  env.Set("CORVANE_DRIVE_C", drive.root());

  const ResolvedPath resolved = ResolvePath(GetParam().windows);

  EXPECT_EQ(resolved.outcome, GetParam().outcome);
  // The path is checked for failures too, since it tells the user which name was looked for.
  EXPECT_EQ(resolved.path, drive.root() + "/" + GetParam().path);
}

using Outcome = ResolvedPath::Outcome;

// With quor and QUOR on the drive and Quor asked for, neither is exact and the search stops there,
// so the path ends at Quor. VIDF06.DBF beside vidf06.dbf and Vidf06.dbf is no conflict, because
// the exact name wins before variants are counted. A missing file or directory is reported with
// the whole path in the spelling asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvePathOnDrive,
    ::testing::Values(
        Lookup{
            "Exact", {"Quor/Data/VIDF06.DBF"}, "C:\\Quor\\Data\\VIDF06.DBF", Outcome::kFound, "Quor/Data/VIDF06.DBF"},
        Lookup{"OtherCase",
               {"quor/data/vidf06.dbf"},
               "C:\\Quor\\Data\\VIDF06.DBF",
               Outcome::kFound,
               "quor/data/vidf06.dbf"},
        Lookup{"ExactBeatsCaseVariants",
               {"Quor/Data/VIDF06.DBF", "Quor/Data/vidf06.dbf", "Quor/Data/Vidf06.dbf"},
               "C:\\Quor\\Data\\VIDF06.DBF",
               Outcome::kFound,
               "Quor/Data/VIDF06.DBF"},
        Lookup{"TwoCaseVariants",
               {"Quor/Data/vidf06.dbf", "Quor/Data/Vidf06.dbf"},
               "C:\\Quor\\Data\\VIDF06.DBF",
               Outcome::kAmbiguous,
               "Quor/Data/VIDF06.DBF"},
        Lookup{"TwoDirectoryVariants",
               {"quor/Data/x", "QUOR/Data/x"},
               "C:\\Quor\\Data\\VIDF06.DBF",
               Outcome::kAmbiguous,
               "Quor"},
        Lookup{"FileMissing",
               {"Quor/Data/OTHER.DBF"},
               "C:\\Quor\\Data\\VIDF06.DBF",
               Outcome::kFileMissing,
               "Quor/Data/VIDF06.DBF"},
        Lookup{"DirectoryMissing",
               {"Quor/OTHER.DBF"},
               "C:\\Quor\\Data\\VIDF06.DBF",
               Outcome::kDirectoryMissing,
               "Quor/Data/VIDF06.DBF"}),
    test_support::CaseName());

}  // namespace
}  // namespace corvane
