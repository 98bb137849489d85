// The application type, the application window and the process's text
// console, shared by the window classes, console output and the dialogs.
#ifndef CORVANE_RUNTIME_APPLICATION_H_
#define CORVANE_RUNTIME_APPLICATION_H_

#include "console/text_console.h"
#include "corvane/application.h"

namespace corvane {

// Decides the application type from CORVANE_CONSOLE and the standard
// streams; called once when a run starts.
void DecideApplicationType();
int ApplicationType();
// For tests: a run as if the application type were this one.
void SetApplicationType(int type);

// The text console on the process's terminal, opened on first use when the
// application type is 2; nullptr for every other type or without a terminal.
console::TextConsole* ProcessConsole();
// Gives the terminal back as it was and forgets the application window.
void CloseProcessConsole();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_APPLICATION_H_
