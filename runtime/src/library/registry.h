// Procedures and runtime functions found by name.
#ifndef CORVANE_RUNTIME_REGISTRY_H_
#define CORVANE_RUNTIME_REGISTRY_H_

#include <string_view>

#include "corvane/value.h"

namespace corvane {

// Makes a procedure of the program callable by its name (any letter case).
void RegisterProcedure(std::string_view name, Procedure procedure, int parameter_count);
// The procedure or runtime function of that name, or nullptr.
Procedure FindFunction(std::string_view name);
void ClearProcedures();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_REGISTRY_H_
