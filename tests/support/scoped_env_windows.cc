#include "scoped_env.h"

#include <stdlib.h>

namespace test_support {

// _putenv_s changes the C runtime's copy, which getenv reads, and the
// process's own; an empty value removes the name.
void ScopedEnv::Apply(const char* name, const std::optional<std::string>& value) {
  _putenv_s(name, value ? value->c_str() : "");
}

}  // namespace test_support
