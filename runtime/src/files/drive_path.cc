// Drive letters, separators and letter case of table paths.
#include "files/drive_path.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "corvane/env.h"

namespace corvane {
namespace {

// Turns a Windows-style path into a platform path and finds it on disk whatever its letter case.
// ResolvePath has MapPath replace the drive letter and the separators, then walks the components
// from the root, extending the path so far by the exact name or by the one entry that CaseMatches
// finds. The first component that gives neither ends the walk with an outcome that says why.
bool Exists(const std::string& path) {
  FileStatus status;
  return Env::Default()->StatName(path, &status) == 0;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // Names of different length are unequal. The casts matter because tolower is undefined for the
  // negative values a plain char can hold.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The entries of a directory whose names equal name without regard to case.
std::vector<std::string> CaseMatches(const std::string& directory, const std::string& name) {
  std::vector<std::string> names;
  std::vector<std::string> matches;
  // An empty directory is the start of a relative path. One that cannot be listed gives no
  // matches, so ResolvePath reports the component as missing.
  if (Env::Default()->ListDirectory(directory.empty() ? "." : directory, &names) != 0) return matches;
  for (const std::string& entry : names) {
    if (SameIgnoringCase(entry, name)) matches.push_back(entry);
  }
  return matches;
}

std::string Join(const std::string& directory, const std::string& name) {
  // Without this a relative path would gain a leading separator and start at the root.
  if (directory.empty()) return name;
  if (IsPathSeparator(directory.back())) return directory + name;
  return directory + kDriveSeparator + name;
}

}  // namespace

ResolvedPath EmptyDriveVariable(const std::string& variable, char letter) {
  return {ResolvedPath::Outcome::kNoDriveDirectory,
          variable + " is set but empty: set it to the directory that drive " + letter + ": stands for, or unset it",
          {}};
}

ResolvedPath MapPath(std::string_view path) {
  ResolvedPath mapped;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    mapped = DriveRoot(path[0]);
    if (mapped.outcome != ResolvedPath::Outcome::kFound) return mapped;
    path.remove_prefix(2);
    // If X: stands for /data, both "X:a" and "X:\a" become "/data/a", and "X:" alone stays
    // "/data".
    if (!path.empty() && path.front() != '\\' && path.front() != '/') mapped.path += kDriveSeparator;
  }
  for (char c : path) mapped.path += (c == '\\' || c == '/') ? kDriveSeparator : c;
  return mapped;
}

ResolvedPath ResolvePath(std::string_view path) {
  const ResolvedPath drive_path = MapPath(path);
  if (drive_path.outcome != ResolvedPath::Outcome::kFound) return drive_path;
  const std::string& mapped = drive_path.path;
  ResolvedPath result;
  // The root, kept as it is: "/", or on Windows "\\" or the "\\\\" of a share.
  std::size_t root = 0;
  while (root < mapped.size() && mapped[root] == kDriveSeparator) ++root;
  std::string current = mapped.substr(0, root);
  std::vector<std::string> components;
  for (std::size_t start = root; start <= mapped.size();) {
    std::size_t end = mapped.find(kDriveSeparator, start);
    if (end == std::string::npos) end = mapped.size();
    // Empty pieces are dropped, so "a//b/" gives just "a" and "b".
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
      // The path stops at the ambiguous component, whereas a missing one reports the whole mapped
      // path.
      result.path = exact;
      result.matches = matches;
      // Directory listings come in no fixed order; sorting keeps the report the same from run to
      // run.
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
