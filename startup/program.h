// The procedures of the program, module by module, and their module
// initialisers, as the entry point lists them in the program table.
#ifndef CORVANE_STARTUP_PROGRAM_H_
#define CORVANE_STARTUP_PROGRAM_H_

#include "corvane/value.h"

namespace aging_reset {

using corvane::Args;
using corvane::Value;

// Module MAIN: the aging reset job. Its module-level values, made by its
// initialiser, are the program's static values.
Value MAIN(Args args);
void InitMainModule();
extern Value main_data_directory;
extern Value main_table_name;

// Module APPSYS: the console window.
Value APPSYS(Args args);
void InitAppsysModule();

// Module APPEXIT: the exit procedure.
Value APPEXIT(Args args);
void InitAppexitModule();

// Module DBESYS: the table engines.
Value DBESYS(Args args);
void InitDbesysModule();

// Module ERRORSYS: the standard error handler and what it calls.
Value ERRORSYS(Args args);
Value LINESPLIT(Args args);
void InitErrorsysModule();

}  // namespace aging_reset

#endif  // CORVANE_STARTUP_PROGRAM_H_
