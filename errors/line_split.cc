// LINESPLIT: a text broken into lines of at most a width, joined by ";".
#include "corvane/callstack.h"
#include "corvane/functions.h"
#include "corvane/operators.h"
#include "errors/errorsys.h"

namespace aging_reset {

using namespace corvane;

Value LINESPLIT(Args args) {
  Activation self("LINESPLIT");
  const Value text = Arg(args, 0);
  const Value width = Arg(args, 1);
  self.Line(__LINE__); Value result = "";
  // Width, tab size and wrap must match those given to MEMOLINE below, or the count would not fit
  // the lines fetched.
  self.Line(__LINE__); const Value count = MLCOUNT(text, width, {}, true);
  for (Value i = 1; Condition(LessEqual(i, count)); i = Add(i, 1)) {
    self.Line(__LINE__); result = Add(Add(result, RTRIM(MEMOLINE(text, width, i, {}, true))), ";");
  }
  // Every line brought its own ";", so the last one is cut: "Disk;full;" becomes "Disk;full".
  // EMPTY is tested first because back() needs at least one character, and no lines leave the
  // result "".
  self.Line(__LINE__); if (!Condition(EMPTY(result)) && result.string().back() == ';') {
    self.Line(__LINE__); result = LEFT(result, Subtract(LEN(result), 1));
  }
  return result;
}

}  // namespace aging_reset
