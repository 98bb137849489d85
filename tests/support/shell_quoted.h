// Text quoted as one word for /bin/sh, to build command lines for a shell.
#ifndef CORVANE_TESTS_SUPPORT_SHELL_QUOTED_H_
#define CORVANE_TESTS_SUPPORT_SHELL_QUOTED_H_

#include <string>

namespace test_support {

std::string ShellQuoted(const std::string& text);

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_SHELL_QUOTED_H_
