// Names parameterised tests after the `name` of their case.
#ifndef CORVANE_TESTS_ERRORS_CASE_NAME_H_
#define CORVANE_TESTS_ERRORS_CASE_NAME_H_

#include <gtest/gtest.h>

#include <string>

namespace errors_test {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_CASE_NAME_H_
