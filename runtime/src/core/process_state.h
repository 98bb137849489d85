// State of the running process that several runtime modules share: the
// error level and the program's name.
#ifndef CORVANE_RUNTIME_PROCESS_STATE_H_
#define CORVANE_RUNTIME_PROCESS_STATE_H_

#include <string>

#include "corvane/value.h"

namespace corvane {

Value ErrorLevel();
void SetErrorLevel(int level);
// The executable's file name without its directory.
std::string ProgramShortName();
// The executable's full path, in UTF-8.
std::string ProgramFullName();
// What ends a directory in a path: "/", or "\\/" on Windows.
extern const char kDirectorySeparators[];

}  // namespace corvane

#endif  // CORVANE_RUNTIME_PROCESS_STATE_H_
