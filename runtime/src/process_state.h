// State of the running process that several runtime modules share: the
// error level, the program's name, and resets for a fresh run.
#ifndef CORVANE_RUNTIME_PROCESS_STATE_H_
#define CORVANE_RUNTIME_PROCESS_STATE_H_

#include <string>

#include "corvane/value.h"

namespace corvane {

Value ErrorLevel();
void SetErrorLevel(int level);
// The executable's file name without its directory.
std::string ProgramShortName();
// The executable's full path.
std::string ProgramFullName();

// Puts the runtime's own error block back in force.
void ResetErrorBlock();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_PROCESS_STATE_H_
