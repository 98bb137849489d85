// A new file for a tool to write: never a file that is there, nor through
// a symbolic link (on Windows any reparse point), with the access a new
// file of the user gets (on POSIX 0666 less the umask; on Windows the ACL
// its directory hands down). Halves new_file_posix.cc and new_file_windows.cc.
#ifndef TOOLS_NEW_FILE_H_
#define TOOLS_NEW_FILE_H_

#include <memory>
#include <string>

#include "corvane/env.h"

namespace tools {

// 0, or the errno (or encoded system code) of the failure.
int CreateNewFile(const std::string& path, std::unique_ptr<corvane::File>* out);
// The system's text for what CreateNewFile or a write returned.
std::string FailureText(int err);

}  // namespace tools

#endif  // TOOLS_NEW_FILE_H_
