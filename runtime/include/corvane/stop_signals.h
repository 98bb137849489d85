// Stop signals as a plug-in sees them.
//
// During a run the runtime catches the signals that would end the process
// (SIGTERM, SIGINT, SIGHUP and the others without a core) itself: it rolls
// back the open tables and ends the process by the same signal. A wait that
// could last (a message box) must not keep it from doing so, and a thread of
// a plug-in blocks every signal, so that they reach the run's own thread.
#ifndef CORVANE_STOP_SIGNALS_H_
#define CORVANE_STOP_SIGNALS_H_

#include <atomic>

#include "corvane/export.h"

namespace corvane {

// A descriptor that becomes readable once a stop signal came, for a wait to
// watch beside its own; -1 while no run catches them. A wait woken by it
// ends at once without an answer, and the runtime takes over.
CORVANE_EXPORT int StopSignalDescriptor();

// The first stop signal that came, 0 for none; set by the runtime's
// handler alone. The inline record moves leave the rest to the runtime
// once it is set.
CORVANE_EXPORT extern std::atomic<int> noted_stop_signal;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores it");

}  // namespace corvane

#endif  // CORVANE_STOP_SIGNALS_H_
