// Names each case of a parameterized test after its `name` member, so that
// ctest lists what the case checks.
#ifndef CORVANE_TESTS_CONSOLE_CASE_NAME_H_
#define CORVANE_TESTS_CONSOLE_CASE_NAME_H_

#include <gtest/gtest.h>

#include <string>

namespace corvane::console {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& param_info) const {
    return param_info.param.name;
  }
};

}  // namespace corvane::console

#endif  // CORVANE_TESTS_CONSOLE_CASE_NAME_H_
