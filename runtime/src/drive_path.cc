// Drive letters, separators and letter case of table paths.
#include "drive_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace corvane {
namespace {

// Turns a Windows-style path into a platform path in two stages that share no state. MapPath
// rewrites the text alone, with DriveRoot reading the directory behind a drive letter from the
// environment on each call. ResolvePath then walks the mapped path from left to right, and the
// spelling found for one component becomes part of the directory searched for the next.
std::string DriveRoot(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const std::string variable = std::string("CORVANE_DRIVE_") + upper;
  // A variable set to an empty string counts as unset; otherwise X:\a would map to /a, at the root
  // of the file system.
  if (const char* root = std::getenv(variable.c_str()); root && *root) return root;
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.local/share";
  }
  return base + "/corvane/drive_" +
         static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The entries of a directory whose names equal name without regard to case.
std::vector<std::string> CaseMatches(const std::string& directory, const std::string& name) {
  std::vector<std::string> matches;
  // An empty directory is the start of a relative path, and opendir fails on an empty name.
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

std::string MapPath(std::string_view path) {
  std::string mapped;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    mapped = DriveRoot(path[0]);
    path.remove_prefix(2);
    // With CORVANE_DRIVE_D=/srv, both D:\a and D:a become /srv/a; a drive has no current directory
    // of its own here.
    if (!path.empty() && path.front() != '\\' && path.front() != '/') mapped += '/';
  }
  for (char c : path) mapped += (c == '\\') ? '/' : c;
  return mapped;
}

ResolvedPath ResolvePath(std::string_view path) {
  const std::string mapped = MapPath(path);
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
    // An exact match is taken before the directory is scanned, so with A.dbf and a.dbf side by
    // side only a third spelling such as A.DBF is ambiguous.
    if (components[i] == "." || components[i] == ".." || Exists(exact)) {
      current = exact;
      continue;
    }
    const std::vector<std::string> matches = CaseMatches(current, components[i]);
    if (matches.size() > 1) {
      result.outcome = ResolvedPath::Outcome::kAmbiguous;
      result.path = exact;
      return result;
    }
    if (matches.empty()) {
      result.outcome = last ? ResolvedPath::Outcome::kFileMissing
                            : ResolvedPath::Outcome::kDirectoryMissing;
      // The whole mapped path goes back in the caller's spelling, without the letter case found
      // for earlier components.
      result.path = mapped;
      return result;
    }
    current = Join(current, matches.front());
  }
  result.path = current;
  return result;
}

}  // namespace corvane
