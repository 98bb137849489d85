// The routine the system calls, on a thread of its own, for each of the
// console's control events (Ctrl-C, Ctrl-Break, the console closed, logoff,
// shutdown). Used by the Windows half alone, and by the tests that deliver
// the events it cannot be sent from outside as the system delivers them.
#ifndef CORVANE_RUNTIME_CONSOLE_EVENTS_H_
#define CORVANE_RUNTIME_CONSOLE_EVENTS_H_

namespace corvane {

// True once the event is the runtime's: the stop is noted, and for the
// events after which the system ends the process, the run has stopped (or
// the system's patience is nearly over) by the time it returns.
bool AnswerConsoleEvent(unsigned long event);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_CONSOLE_EVENTS_H_
