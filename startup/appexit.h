// Module APPEXIT: the exit procedure.
#ifndef CORVANE_STARTUP_APPEXIT_H_
#define CORVANE_STARTUP_APPEXIT_H_

#include "corvane/value.h"

namespace aging_reset {

using corvane::Args;
using corvane::Value;

Value APPEXIT(Args args);
void InitAppexitModule();

}  // namespace aging_reset

#endif  // CORVANE_STARTUP_APPEXIT_H_
