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

Value ErrorLine(const Value& e, const Value& what_of_the_log) {
  const Value line = Add(Add(Add(Add(APPNAME(), ": "), ErrorText(e)), "; "), what_of_the_log);
  return Add(PRINTABLE(line), CHR(10));
}

Value LogIsAt(const Value& log_name) { return Add("the log is ", FULLPATH(log_name)); }

}  // namespace aging_reset
