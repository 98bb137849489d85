// The runtime as it is before any program ran: one reset for the start of
// a run and for tests that run the runtime in their own process.
#ifndef CORVANE_RUNTIME_RUNTIME_RESET_H_
#define CORVANE_RUNTIME_RUNTIME_RESET_H_

namespace corvane {

// Forgets the program's procedures and exit procedures, drops open work
// areas without committing, unloads the table engines, puts back the
// settings, the error block, the error level, the record of failed table
// writes, the session's last error, the texts of the environment and the
// file seam, and gives the terminal back. The application type is left
// alone: a run decides it afresh, a test sets it.
void ResetRuntime();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_RUNTIME_RESET_H_
