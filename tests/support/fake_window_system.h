// A window system of the test's own in the runtime's graphical mode: it
// reports the desktop size the test chose, keeps the console windows asked
// for and what was written to them, and answers message boxes from a script
// (0, as for a lost display, when the script has run out).
#ifndef CORVANE_TESTS_SUPPORT_FAKE_WINDOW_SYSTEM_H_
#define CORVANE_TESTS_SUPPORT_FAKE_WINDOW_SYSTEM_H_

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "corvane/window_system.h"

namespace test_support {

struct ShownBox {
  std::string text;
  std::string title;
  int buttons = 0;
  int style = 0;
};

struct FakeDesktop {
  int width = 1024;
  int height = 768;
  std::vector<corvane::ConsoleWindowRequest> windows;
  std::string written;  // to every console window
  std::deque<int> answers;
  std::vector<ShownBox> boxes;
};

// Puts the runtime in graphical mode on a window system that reports to
// `desktop`, which must outlive the runtime's use of it.
void UseFakeWindowSystem(FakeDesktop* desktop);

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_FAKE_WINDOW_SYSTEM_H_
