// Stop signals as a plug-in sees them.
//
// During a run the runtime catches the signals that would end the process
// (SIGTERM, SIGINT, SIGHUP and the others without a core) itself: it rolls
// back the open tables and ends the process by the same signal. A wait that
// could last (a message box) must not keep it from doing so, and a thread of
// a plug-in blocks every signal, so that they reach the run's own thread.
#ifndef CORVANE_STOP_SIGNALS_H_
#define CORVANE_STOP_SIGNALS_H_

#include "corvane/export.h"

namespace corvane {

// A descriptor that becomes readable once a stop signal came, for a wait to
// watch beside its own; -1 while no run catches them. A wait woken by it
// ends at once without an answer, and the runtime takes over.
CORVANE_EXPORT int StopSignalDescriptor();

}  // namespace corvane

#endif  // CORVANE_STOP_SIGNALS_H_
