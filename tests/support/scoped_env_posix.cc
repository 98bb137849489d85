/*
 * Changes this process's environment: setenv overwrites an existing value, unsetenv removes the
 * name.
 */
#include "scoped_env.h"

#include <stdlib.h>

namespace test_support {

void ScopedEnv::Apply(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace test_support
