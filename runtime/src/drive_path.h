// Windows-style paths on this platform.
//
// "X:\a\b" names $CORVANE_DRIVE_X/a/b, or, when that variable is unset,
// ${XDG_DATA_HOME:-$HOME/.local/share}/corvane/drive_x/a/b. Backslashes
// become slashes. Each component is looked up exactly first and then
// without regard to letter case, since tables copied from other systems
// arrive as VIDF06.DBF or vidf06.dbf; two entries that differ only in case
// make the path ambiguous, never a guess. Paths without a drive letter are
// taken as they are, relative to the current directory.
#ifndef CORVANE_RUNTIME_DRIVE_PATH_H_
#define CORVANE_RUNTIME_DRIVE_PATH_H_

#include <string>
#include <string_view>

namespace corvane {

struct ResolvedPath {
  enum class Outcome {
    kFound,
    kFileMissing,       // every directory exists, the last component does not
    kDirectoryMissing,  // a directory of the path does not exist
    kAmbiguous,         // a component matches several entries that differ only in case
  };
  Outcome outcome = Outcome::kFound;
  std::string path;  // the platform path: as found, or as far as it could be mapped
};

// The platform path of a Windows-style path, without looking at the disk.
std::string MapPath(std::string_view path);
// MapPath, then the look-up of every component.
ResolvedPath ResolvePath(std::string_view path);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_DRIVE_PATH_H_
