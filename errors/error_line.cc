// The error on one line of standard error.
//
// Without a console the notice that a log was written is all that cron's
// mail or the journal would get, and it holds a carriage return, which the
// journal shows as a blob. So the error itself goes before it, on a line of
// its own that a journal keeps as text.
#include "corvane/environment.h"
#include "corvane/functions.h"
#include "corvane/objects.h"
#include "corvane/operators.h"
#include "errors/error_handling.h"

namespace aging_reset {

using namespace corvane;

Value ErrorLine(const Value& e, const Value& log_name) {
  const Value message = STRTRAN(WithOperatingSystemError(UnwrappedMessage(e), Member(e, "osCode")), ";", "; ");
  const Value line = Add(Add(Add(Add(APPNAME(), ": "), message), "; the log is "), FULLPATH(log_name));
  return Add(PRINTABLE(line), CHR(10));
}

}  // namespace aging_reset
