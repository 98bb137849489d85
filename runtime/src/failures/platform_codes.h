// Platform error codes: what an error record's osCode holds.
//
// Failures of the operating system are reported to the program in the
// platform's code set, never as raw errno values, so that the program's
// tests (32: the file is in use) mean the same everywhere.
#ifndef CORVANE_RUNTIME_PLATFORM_CODES_H_
#define CORVANE_RUNTIME_PLATFORM_CODES_H_

#include <string>
#include <string_view>

namespace corvane {

// The I/O step that failed: the same errno means different things in each.
enum class IoStep { kOpen, kOpenInPath, kRead, kWrite, kSync, kClose };

// kOpenInPath: an ENOENT for a directory of the path rather than the file.
// An encoded system code (corvane/env.h) gives the code it carries.
int PlatformCode(int err, IoStep step);
// The system's text for a platform code; "" for a code it does not know.
// On Windows it is FormatMessageW's, in the user's language.
std::string PlatformText(int code);
// The description of an error record for a failure with this platform code
// and errno. The code 31 stands for every errno that has no code of its own
// and so says little; with it the system's own text (strerror) follows:
// "Open error: No such device or address".
std::string DescriptionWithCause(std::string_view description, int platform_code, int err);

// What each system's half supplies to the above.
// The code of an errno that only this system has; 31 for one it has no code for.
int PlatformCodeOfSystemErrno(int err);
// The system's text for an errno, or for an encoded system code.
std::string CauseText(int err);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_PLATFORM_CODES_H_
