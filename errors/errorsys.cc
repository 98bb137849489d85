// ERRORSYS: the start-up procedure of the error-handling module.
#include "corvane/callstack.h"
#include "startup/program.h"

namespace aging_reset {

using namespace corvane;

void InitErrorsysModule() {}

Value ERRORSYS(Args) {
  Activation self("ERRORSYS");
  return {};
}

}  // namespace aging_reset
