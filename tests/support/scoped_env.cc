// The old values kept in the order they were replaced, put back in reverse.
#include "scoped_env.h"

#include <cstdlib>

namespace test_support {

void ScopedEnv::Set(const char* name, const std::optional<std::string>& value) {
  const char* old = std::getenv(name);
  saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
  Apply(name, value);
}

ScopedEnv::~ScopedEnv() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->name, it->value);
}

}  // namespace test_support
