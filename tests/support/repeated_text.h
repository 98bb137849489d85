// A piece of text written `count` times over: long words of accented or
// wide characters, spelled out once.
#ifndef CORVANE_TESTS_SUPPORT_REPEATED_TEXT_H_
#define CORVANE_TESTS_SUPPORT_REPEATED_TEXT_H_

#include <string>
#include <string_view>

namespace test_support {

inline std::string Repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_REPEATED_TEXT_H_
