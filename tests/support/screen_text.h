// What the terminal tests look for in a screen or in the bytes a program
// wrote to its terminal.
#ifndef CORVANE_TESTS_SUPPORT_SCREEN_TEXT_H_
#define CORVANE_TESTS_SUPPORT_SCREEN_TEXT_H_

#include <string>

namespace test_support {

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How often `terminal_output` switches to the alternate screen: once for
// every alert shown on a terminal that has one.
inline int AlternateScreensEntered(const std::string& terminal_output) {
  constexpr char kEnterAlternateScreen[] = "\x1b[?1049h";
  int entered = 0;
  for (size_t at = terminal_output.find(kEnterAlternateScreen); at != std::string::npos;
       at = terminal_output.find(kEnterAlternateScreen, at + 1)) {
    ++entered;
  }
  return entered;
}

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_SCREEN_TEXT_H_
