// Windows-style paths, on either system.
//
// On Windows "X:\a\b" is itself, unless CORVANE_DRIVE_X names another
// directory for the drive; forward slashes become backslashes.
//
// On POSIX "X:\a\b" names $CORVANE_DRIVE_X/a/b, or, when that variable is
// unset, $XDG_DATA_HOME/corvane/drive_x/a/b. An XDG_DATA_HOME that is unset,
// empty or relative counts as $HOME/.local/share; without HOME (cron with
// env -i, some service managers) the home directory comes from the password
// database. Backslashes become slashes.
//
// On both a drive variable that is set but empty, or (POSIX) a home
// directory that cannot be found, names no directory at all: never a path
// under the root, where a stray table could be picked up.
//
// Each component is looked up exactly first and then without regard to
// letter case, since tables copied from other systems arrive as VIDF06.DBF
// or vidf06.dbf: an exact match wins, and without one two entries that
// differ only in case make the path ambiguous, never a guess (on Windows
// the exact look-up already ignores case, as the system does). Paths
// without a drive letter are taken as they are, relative to the current
// directory.
#ifndef CORVANE_RUNTIME_DRIVE_PATH_H_
#define CORVANE_RUNTIME_DRIVE_PATH_H_

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct ResolvedPath {
  enum class Outcome {
    kFound,
    kFileMissing,       // every directory exists, the last component does not
    kDirectoryMissing,  // a directory of the path does not exist
    kAmbiguous,         // a component matches several entries that differ only in case
    kNoDriveDirectory,  // the drive letter names no directory
  };
  Outcome outcome = Outcome::kFound;
  // The platform path: as found, or as far as it could be mapped; for
  // kNoDriveDirectory, why the drive names none.
  std::string path;
  // For kAmbiguous, the entries that match, sorted.
  std::vector<std::string> matches;
};

// The platform path of a Windows-style path, without looking at the disk:
// kFound, or kNoDriveDirectory.
ResolvedPath MapPath(std::string_view path);
// MapPath, then the look-up of every component.
ResolvedPath ResolvePath(std::string_view path);

// What each system's half supplies to the above.
// The separator of the system's paths.
extern const char kDriveSeparator;
// The directory that drive `letter` stands for: kFound, or kNoDriveDirectory.
ResolvedPath DriveRoot(char letter);
// The halves' outcome for a drive variable that is set but empty.
ResolvedPath EmptyDriveVariable(const std::string& variable, char letter);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_DRIVE_PATH_H_
