// Memory that runs out: an error like any other.
//
// A failed allocation (std::bad_alloc) is raised through the error block as
// a memory error where the run's thread can take it, so that the handler
// shows it, the log is written and the exit procedure runs. For that road
// to have memory to walk on, some is set aside at the start of the run and
// given back just before the error is raised.
#ifndef CORVANE_RUNTIME_MEMORY_H_
#define CORVANE_RUNTIME_MEMORY_H_

#include <string_view>

#include "corvane/error_block.h"

namespace corvane {

void SetAsideMemory();
// Gives back what was set aside and raises the memory error; returns the
// block's answer. `committed_tables` names the tables whose changes are
// committed already, which the failure leaves as they are ("" for none).
ErrorOutcome RaiseMemoryError(std::string_view committed_tables);
// The one line on standard error for when even the error's road ran out
// of memory. Allocates nothing.
void WriteMemoryErrorLine();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_MEMORY_H_
