// The run of a program, from its start record to its exit code.
#ifndef CORVANE_RUNTIME_RUN_H_
#define CORVANE_RUNTIME_RUN_H_

#include <string>

#include "corvane/startup.h"

namespace corvane {

// Checks the start record and the program table; "" when they are sound,
// otherwise what is wrong with them.
std::string CheckStartRecord(const StartRecord& record);

// Runs the program the record describes and returns its exit code: module
// initialisers, exit procedure registration, set-up procedures, MAIN, exit
// procedures. The process is not ended, so tests can run a program in-process.
// REQUIRES: CheckStartRecord(record) is "".
int RunProgram(const StartRecord& record);

// Adds a procedure to the exit procedures of the program that runs; a table
// other than the running program's is ignored.
void RegisterExitProcedure(const ProgramTable* table, Procedure procedure);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_RUN_H_
