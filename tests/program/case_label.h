// Parameterised tests named, and their cases printed, by the case's label.
#ifndef CORVANE_TESTS_PROGRAM_CASE_LABEL_H_
#define CORVANE_TESTS_PROGRAM_CASE_LABEL_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace program_test {

template <class Case>
concept Labelled = requires(const Case& c) { std::string(c.label); };

template <Labelled Case>
std::string LabelOf(const ::testing::TestParamInfo<Case>& info) {
  return info.param.label;
}

template <Labelled Case>
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.label;
}

}  // namespace program_test

#endif  // CORVANE_TESTS_PROGRAM_CASE_LABEL_H_
