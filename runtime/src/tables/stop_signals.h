// Stop signals: every signal that would end the process without a core and
// can be caught (TERM, INT, HUP, USR1, USR2, ALRM, VTALRM, PROF, IO, PWR,
// STKFLT and the real-time ones) ends a run cleanly.
//
// The handler only notes the signal (a flag and a byte in a pipe, both
// async-signal-safe). The runtime acts on it where that is safe: at the entry
// of every table operation, after a dialog's wait that the signal woke, and
// at the run's end. It then rolls back every open table (nothing is
// committed), gives the terminal back, writes one line on standard error and
// ends the process by the same signal, so that whoever started it sees the
// signal. Signals that come meanwhile change nothing; the runtime's other
// threads block them all, so that they reach the thread that acts on them. A
// signal the process was started with ignored (as under nohup) stays ignored;
// SIGQUIT and the other signals that leave a core keep their default, for
// debugging. SIGPIPE and SIGXFSZ are ignored during the run: a closed
// standard output or error, or a file-size limit reached by a write, is then
// a failed write like any other, never a silent death.
#ifndef CORVANE_RUNTIME_STOP_SIGNALS_H_
#define CORVANE_RUNTIME_STOP_SIGNALS_H_

#include <atomic>
#include <string_view>

#include "corvane/stop_signals.h"

namespace corvane {

// From the start of a run to its end.
void CatchStopSignals();
void ReleaseStopSignals();

// Ends the process as above for the signal that came.
[[noreturn]] void StopBySignal(std::string_view on_screen);

// Returns when no stop signal came; otherwise ends the process as above.
// `on_screen` is the error message the user was being shown, "" for none.
// Inline: every table operation and field assignment that reaches the
// library checks.
inline void StopIfSignalled(std::string_view on_screen = {}) {
  if (noted_stop_signal.load(std::memory_order_relaxed) != 0) [[unlikely]]
    StopBySignal(on_screen);
}

}  // namespace corvane

#endif  // CORVANE_RUNTIME_STOP_SIGNALS_H_
