// Drive letters, separators and letter case of table paths.
#include "files/drive_path.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

namespace corvane {
namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// The home directory: HOME, or the password database's entry of the user.
std::optional<std::string> HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !IsAbsolute(found->pw_dir)) {
    return std::nullopt;
  }
  return found->pw_dir;
}

ResolvedPath DriveRoot(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  const std::string variable = std::string("CORVANE_DRIVE_") + upper;
  if (const char* root = std::getenv(variable.c_str())) {
    if (*root) return {ResolvedPath::Outcome::kFound, root, {}};
    return {ResolvedPath::Outcome::kNoDriveDirectory,
            variable + " is set but empty: set it to the directory that drive " + upper + ": stands for, or unset it",
            {}};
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
  return {ResolvedPath::Outcome::kFound, base + "/corvane/drive_" + lower, {}};
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The entries of a directory whose names equal name without regard to case.
std::vector<std::string> CaseMatches(const std::string& directory, const std::string& name) {
  std::vector<std::string> matches;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return matches;
  while (const dirent* entry = ::readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) matches.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return matches;
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

ResolvedPath MapPath(std::string_view path) {
  ResolvedPath mapped;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    mapped = DriveRoot(path[0]);
    if (mapped.outcome != ResolvedPath::Outcome::kFound) return mapped;
    path.remove_prefix(2);
    if (!path.empty() && path.front() != '\\' && path.front() != '/') mapped.path += '/';
  }
  for (char c : path) mapped.path += (c == '\\') ? '/' : c;
  return mapped;
}

ResolvedPath ResolvePath(std::string_view path) {
  const ResolvedPath drive_path = MapPath(path);
  if (drive_path.outcome != ResolvedPath::Outcome::kFound) return drive_path;
  const std::string& mapped = drive_path.path;
  ResolvedPath result;
  std::string current = (!mapped.empty() && mapped.front() == '/') ? "/" : "";
  std::vector<std::string> components;
  for (std::size_t start = 0; start <= mapped.size();) {
    std::size_t end = mapped.find('/', start);
    if (end == std::string::npos) end = mapped.size();
    if (end > start) components.push_back(mapped.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const std::string exact = Join(current, components[i]);
    if (components[i] == "." || components[i] == ".." || Exists(exact)) {
      current = exact;
      continue;
    }
    const std::vector<std::string> matches = CaseMatches(current, components[i]);
    if (matches.size() > 1) {
      result.outcome = ResolvedPath::Outcome::kAmbiguous;
      result.path = exact;
      result.matches = matches;
      std::sort(result.matches.begin(), result.matches.end());
      return result;
    }
    if (matches.empty()) {
      result.outcome = last ? ResolvedPath::Outcome::kFileMissing : ResolvedPath::Outcome::kDirectoryMissing;
      result.path = mapped;
      return result;
    }
    current = Join(current, matches.front());
  }
  result.path = current;
  return result;
}

}  // namespace corvane
