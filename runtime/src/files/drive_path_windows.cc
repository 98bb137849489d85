// The Windows half of drive paths: a drive letter is the system's own,
// unless a drive variable names another directory for it.
#include "files/drive_path.h"

#include <windows.h>

#include <cctype>
#include <string>

namespace corvane {
namespace {

// The variable's value in UTF-8, or false when it is unset.
bool Variable(const std::string& name, std::string* value) {
  const std::wstring wide_name(name.begin(), name.end());  // the names are ASCII
  const DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) {
    value->clear();
    // Set but empty: the size of "" is 0 as well, without the error.
    return ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
  }
  std::wstring wide(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), wide.data(), size);
  wide.resize(length < size ? length : 0);
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  value->assign(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), value->data(), bytes, nullptr, nullptr);
  return true;
}

}  // namespace

const char kDriveSeparator = '\\';

ResolvedPath DriveRoot(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const std::string variable = std::string("CORVANE_DRIVE_") + upper;
  std::string root;
  if (Variable(variable, &root)) {
    if (!root.empty()) return {ResolvedPath::Outcome::kFound, root, {}};
    return EmptyDriveVariable(variable, upper);
  }
  return {ResolvedPath::Outcome::kFound, std::string(1, upper) + ":", {}};
}

}  // namespace corvane
