// The application type, the application window and the process's text
// console, shared by the window classes, console output and the dialogs.
#ifndef CORVANE_RUNTIME_APPLICATION_H_
#define CORVANE_RUNTIME_APPLICATION_H_

#include <memory>

#include "console/text_console.h"
#include "corvane/application.h"
#include "corvane/window_system.h"

namespace corvane {

// Decides the application type from CORVANE_CONSOLE and the standard
// streams; called once when a run starts. Graphical mode, when asked for,
// loads the window system; without one it is a line on standard error and
// the type the streams give.
void DecideApplicationType();
// For tests: a run as if the application type were this one.
void SetApplicationType(int type);
// True when both standard input and standard output are a terminal (on
// Windows: a console) someone can type into and read: the text console's
// condition. Each system's own (application_posix.cc, application_windows.cc).
bool StandardStreamsOnTerminal();

// The text console on the process's terminal, opened on first use when the
// application type is 2; nullptr for every other type or without a terminal.
console::TextConsole* ProcessConsole();
// The window system of graphical mode; nullptr in every other type.
WindowSystem* ProcessWindowSystem();
// After the display was lost: the application type stays, but there is no
// window system any more to show a box.
void ForgetWindowSystem();
// After the terminal was lost: the application type stays, but there is no
// text console any more, none is opened again, and there is no application
// window, so that the program goes on as without a terminal.
void ForgetTextConsole();
// For tests: graphical mode on this window system.
void UseWindowSystem(std::unique_ptr<WindowSystem> windows);
// Gives the terminal back as it was, closes the graphical console window
// and its window system, and forgets the application window.
void CloseProcessConsole();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_APPLICATION_H_
