// The procedures of the error-handling module that only it calls.
#ifndef CORVANE_ERRORS_ERROR_HANDLING_H_
#define CORVANE_ERRORS_ERROR_HANDLING_H_

#include "corvane/value.h"

namespace aging_reset {

// The standard error handler: returns 0, true or false to the failing
// operation, breaks with the record, or ends the program with exit code 1.
corvane::Value STANDARDEH(corvane::Args args);
// The message text of an error record, lines separated by ";".
corvane::Value ERRORMESSAGE(corvane::Args args);
// Writes the error log file; ends the program when no file can be opened.
corvane::Value ERRORLOG(corvane::Args args);

// The message with the operating-system error line of an osCode, as the
// dialogs show it: nothing is added for an empty osCode.
corvane::Value WithOperatingSystemError(const corvane::Value& message, const corvane::Value& os_code);

}  // namespace aging_reset

#endif  // CORVANE_ERRORS_ERROR_HANDLING_H_
