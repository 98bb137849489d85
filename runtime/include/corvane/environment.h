// Texts of the environment: the program's name, the date and time, the
// runtime's version, the operating system and its error texts, the current
// directory.
#ifndef CORVANE_ENVIRONMENT_H_
#define CORVANE_ENVIRONMENT_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

// The program's name; with true, its full path.
CORVANE_EXPORT Value APPNAME(const Value& full = {});
// Today, and the time of day as "hh:mm:ss".
CORVANE_EXPORT Value DATE();
CORVANE_EXPORT Value TIME();
// The runtime's version ("1.82"), and its revision with 3.
CORVANE_EXPORT Value VERSION(const Value& part = {});
// The operating system's name.
CORVANE_EXPORT Value OS();
// The system's text for a platform error code (an error record's osCode).
CORVANE_EXPORT Value DOSERRORMESSAGE(const Value& code);
// The absolute path of a file name: a relative one is taken from the
// current directory, and left as it is when that cannot be found.
CORVANE_EXPORT Value FULLPATH(const Value& name);

}  // namespace corvane

#endif  // CORVANE_ENVIRONMENT_H_
