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
// The error for a line that no dialog frames: the cause (the cargo's text)
// first, then the message's lines and the operating-system error, each as
// it is, not wrapped, "; " between them.
corvane::Value ErrorText(const corvane::Value& e);
// Writes the error log file; ends the program when no file can be opened.
corvane::Value ERRORLOG(corvane::Args args);

// The message with the operating-system error line of an osCode, as the
// dialogs show it: nothing is added for an empty osCode.
corvane::Value WithOperatingSystemError(const corvane::Value& message, const corvane::Value& os_code);

// The error on one line of standard error, for the administrator who reads
// it in a mail or the journal: the program's name, the ErrorText(), and
// `what_of_the_log` (where the log is, or why there is none), escaped.
// Ends in a line feed and holds no other control character.
corvane::Value ErrorLine(const corvane::Value& e, const corvane::Value& what_of_the_log);
// "the log is <its whole path>", for ErrorLine().
corvane::Value LogIsAt(const corvane::Value& log_name);

}  // namespace aging_reset

#endif  // CORVANE_ERRORS_ERROR_HANDLING_H_
