// Module DBESYS: the table engines.
#ifndef CORVANE_ENGINES_DBESYS_H_
#define CORVANE_ENGINES_DBESYS_H_

#include "corvane/value.h"

namespace aging_reset {

using corvane::Args;
using corvane::Value;

Value DBESYS(Args args);
void InitDbesysModule();

}  // namespace aging_reset

#endif  // CORVANE_ENGINES_DBESYS_H_
