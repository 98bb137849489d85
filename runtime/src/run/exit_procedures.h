// The exit procedures of the program that runs: what the run calls at its
// end, and the reset forgets.
#ifndef CORVANE_RUNTIME_EXIT_PROCEDURES_H_
#define CORVANE_RUNTIME_EXIT_PROCEDURES_H_

#include <vector>

#include "corvane/startup.h"

namespace corvane {

// Adds a procedure at the end; one already there is not added again, so
// that it runs once.
void AddExitProcedure(Procedure procedure);
// In the order they were added.
const std::vector<Procedure>& ExitProcedures();
void ClearExitProcedures();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_EXIT_PROCEDURES_H_
