// ERRORSYS: makes the standard error handler the receiver of every runtime error.
#include "corvane/callstack.h"
#include "corvane/error_block.h"
#include "errors/error_handling.h"
#include "errors/errorsys.h"

namespace aging_reset {

using namespace corvane;

void InitErrorsysModule() {}

Value ERRORSYS(Args) {
  Activation self("ERRORSYS");
  self.Line(__LINE__); const Value handler = NewBlock("{|o| StandardEH(o)}", "(B)ERRORSYS@0000",
                                                      [](Args o) { return STANDARDEH(o); });
  self.Line(__LINE__); ERRORBLOCK(handler);
  return {};
}

}  // namespace aging_reset
