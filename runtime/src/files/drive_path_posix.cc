// The POSIX half of drive paths: where each drive letter's directory is.
#include "files/drive_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

namespace corvane {
namespace {

// Finds the directory that a drive letter stands for on POSIX, from the environment first and the
// password database last. DriveRoot only builds the path and does not check that it exists. A null
// pointer counts as not absolute here, so getenv results and pw_dir can be passed straight in.
bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// The home directory: HOME, or the password database's entry of the user.
std::optional<std::string> HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !IsAbsolute(found->pw_dir)) {
    return std::nullopt;
  }
  // pw_dir points into buffer, so it is copied into the returned string before buffer is
  // destroyed.
  return found->pw_dir;
}

}  // namespace

const char kDriveSeparator = '/';

ResolvedPath DriveRoot(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  const std::string variable = std::string("CORVANE_DRIVE_") + upper;
  if (const char* root = std::getenv(variable.c_str())) {
    if (*root) return {ResolvedPath::Outcome::kFound, root, {}};
    return EmptyDriveVariable(variable, upper);
  }
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsAbsolute(xdg)) {
    base = xdg;
  } else if (const std::optional<std::string> home = HomeDirectory()) {
    base = *home + "/.local/share";
  } else {
    return {ResolvedPath::Outcome::kNoDriveDirectory,
            "Drive " + std::string(1, upper) + ": names no directory: " + variable +
                " is unset, HOME is unset or empty and the password database has no home directory for this user",
            {}};
  }
  // The variable takes the upper-case letter and the directory the lower-case one: either "x" or
  // "X" reads CORVANE_DRIVE_X and falls back to drive_x.
  return {ResolvedPath::Outcome::kFound, base + "/corvane/drive_" + lower, {}};
}

}  // namespace corvane
