// Gives the terminal back when the process ends without the console's
// destructor: killed by SIGINT, SIGTERM, SIGHUP or SIGQUIT, or leaving through
// exit() while a console is still open. Also reports window-size changes.
//
// Arm() remembers the terminal's present settings (those of `fd`; on Windows,
// where the console has no descriptor and `fd` is -1, the console's modes)
// and installs the handlers (a
// signal the process ignores stays ignored, as under nohup). A handler restores
// the settings, writes the current leave sequence (for instance: leave the
// alternate screen, show the cursor), then lets the signal act as it would
// have without us. Only one terminal is armed at a time.
//
// Where the runtime catches SIGINT, SIGTERM and SIGHUP itself to stop a run
// cleanly, it names a descriptor that becomes readable when one came: those
// three are then left to it (the runtime gives the terminal back itself),
// and a wait for input ends as soon as the descriptor is readable.
//
// On Windows the handler is a console control handler: Ctrl-C, Ctrl-Break and
// the console's closing restore the console and go on to the system's
// handler; the stop "descriptor" is an event handle's 32-bit value (all of a
// handle that counts), and a change of the console's size comes as an input
// event, so there is nothing to watch for it.
#ifndef CORVANE_RUNTIME_CONSOLE_TERMINAL_SIGNALS_H_
#define CORVANE_RUNTIME_CONSOLE_TERMINAL_SIGNALS_H_

#include <string_view>

namespace corvane::console {

void ArmTerminalRestore(int fd);
// The bytes that take the terminal from its present state back to normal.
// At most 255 bytes are kept.
void SetTerminalLeaveSequence(std::string_view bytes);
// Puts the previous signal handlers back; no restore happens any more.
void DisarmTerminalRestore();

// -1 for none: the terminal then restores itself on all four signals.
void SetStopDescriptor(int fd);
int StopDescriptor();

// While watching, SIGWINCH interrupts blocking reads and is remembered until
// taken.
void WatchWindowSize(bool watch);
bool TakeWindowSizeChange();

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_TERMINAL_SIGNALS_H_
