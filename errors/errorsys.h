// Module ERRORSYS: the standard error handler's installation and the
// procedures of the module that can be found by name.
#ifndef CORVANE_ERRORS_ERRORSYS_H_
#define CORVANE_ERRORS_ERRORSYS_H_

#include "corvane/value.h"

namespace aging_reset {

using corvane::Args;
using corvane::Value;

Value ERRORSYS(Args args);
Value LINESPLIT(Args args);
void InitErrorsysModule();

}  // namespace aging_reset

#endif  // CORVANE_ERRORS_ERRORSYS_H_
