// Standard input taken away from the terminal (or console) it is on, for
// the rest of the test program: the null device in its place.
#ifndef CORVANE_TESTS_SUPPORT_TERMINAL_INPUT_H_
#define CORVANE_TESTS_SUPPORT_TERMINAL_INPUT_H_

namespace test_support {

void DetachTerminalInput();

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_TERMINAL_INPUT_H_
