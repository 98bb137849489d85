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
//
// On Windows the stops are the console's control events (Ctrl-C, Ctrl-Break,
// the console closed, logoff, shutdown) and, once the window system is
// loaded, the session's end as a window hears of it. The handler runs on a
// thread of the system's: it notes the stop and sets an event, which stands
// where the pipe stands on POSIX (as the event handle's 32-bit value, which
// is all of a handle that counts). For the events after which the system ends
// the process as soon as the handler returns (the console closed, logoff,
// shutdown), the handler waits, bounded, until the run has stopped. The
// process then ends with STATUS_CONTROL_C_EXIT, the code the system's own
// handler gives for these events.
#ifndef CORVANE_RUNTIME_STOP_SIGNALS_H_
#define CORVANE_RUNTIME_STOP_SIGNALS_H_

#include <atomic>
#include <string>
#include <string_view>

#include "corvane/stop_signals.h"

namespace corvane {

// From the start of a run to its end.
void CatchStopSignals();
void ReleaseStopSignals();

// Ends the process as above for the signal that came.
[[noreturn]] void StopBySignal(std::string_view on_screen);

// Called once the window system is loaded: a program that has loaded it
// hears of logoff and shutdown only as a window does. On Windows a hidden
// window on a thread of its own then answers the session's end with a stop
// (the end itself, WM_ENDSESSION; the question before it, which another
// program may still refuse, leaves the run going); elsewhere the session's
// end arrives as a signal and this does nothing.
void WatchSessionEnd();

// Each system's half: the stop's name for the line on standard error, and
// the end of the process the stop asks for.
std::string StopName(int stop);
[[noreturn]] void EndByStop(int stop);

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
