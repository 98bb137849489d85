// Functions found by name at run time, and expressions given as text.
//
// The program's procedures registered by name and the runtime's own
// functions can be found. Only a call of a function by name without
// arguments can be evaluated from text: the text may come from outside, and
// nothing else may run from it.
#ifndef CORVANE_LOOKUP_H_
#define CORVANE_LOOKUP_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

// True when the program or the runtime has a function of that name.
CORVANE_EXPORT Value ISFUNCTION(const Value& name, const Value& kinds = {});
// Evaluates "NAME()"; anything else is a syntax error (general code 36).
CORVANE_EXPORT Value EvalText(const Value& text);

}  // namespace corvane

#endif  // CORVANE_LOOKUP_H_
