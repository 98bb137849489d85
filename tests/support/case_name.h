// Parameterised tests named, and their cases printed, by the case's `name`,
// so that test names say what each case checks instead of showing bytes.
//
// Pass CaseName() to INSTANTIATE_TEST_SUITE_P, and put
// `using test_support::PrintTo;` in the namespace of the case types, where
// GoogleTest's printer finds it by argument-dependent lookup.
#ifndef CORVANE_TESTS_SUPPORT_CASE_NAME_H_
#define CORVANE_TESTS_SUPPORT_CASE_NAME_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace test_support {

template <class Case>
concept Named = requires(const Case& c) {
  std::string(c.name);
};

struct CaseName {
  template <Named Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

template <Named Case>
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_CASE_NAME_H_
