// Environment variables set or unset for one test, then put back as they
// were, for code that reads its knobs from the environment.
#ifndef CORVANE_TESTS_SUPPORT_SCOPED_ENV_H_
#define CORVANE_TESTS_SUPPORT_SCOPED_ENV_H_

#include <optional>
#include <string>
#include <vector>

namespace test_support {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // Sets `name` to `value`, or unsets it for std::nullopt.
  void Set(const char* name, const std::optional<std::string>& value);

 private:
  // Each system's own (scoped_env_posix.cc, scoped_env_windows.cc).
  static void Apply(const char* name, const std::optional<std::string>& value);

  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved_;
};

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_SCOPED_ENV_H_
