// The exit code the process ends with, for an error level.
//
// Windows hands a parent the whole 32-bit code (999 arrives as 999); a
// POSIX parent sees only its low eight bits. There a level that is not 0
// but whose low eight bits are (256, 512, ...) would read as success, so
// it ends the process with 1 instead; any other level goes as it is, and
// the parent sees its low byte (999 as 231).
#ifndef CORVANE_RUNTIME_PROCESS_EXIT_H_
#define CORVANE_RUNTIME_PROCESS_EXIT_H_

namespace corvane {

int ProcessExitCode(int error_level);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_PROCESS_EXIT_H_
