// APPSYS in graphical mode: the console window it asks the window system for.
#include <gtest/gtest.h>

#include "case_name.h"
#include "corvane/application.h"
#include "corvane/console_output.h"
#include "corvane/environment.h"
#include "corvane/objects.h"
#include "fake_window_system.h"
#include "output/application.h"
#include "runtime_fixture.h"
#include "startup/appsys.h"

namespace runtime_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// Starts the program's console set-up against a fake window system and looks at what reached it.
// SetUp hands the fake a pointer to desktop_, so a test may still change the desktop's size before
// it calls APPSYS. The window requests and the text written to the window collect in the same
// object, where the tests read them back.
class AppsysGraphicalTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    UseFakeWindowSystem(&desktop_);
  }
  FakeDesktop desktop_;
};

struct DesktopCase {
  const char* name;
  int width;
  int height;
  double x;
  double y;
};

class AppsysPositionTest : public AppsysGraphicalTest, public ::testing::WithParamInterface<DesktopCase> {};

// The size must be set before APPSYS runs, because the position is worked out from it when the
// window is requested.
TEST_P(AppsysPositionTest, OpensTheWindowCentredOnTheDesktop) {
  desktop_.width = GetParam().width;
  desktop_.height = GetParam().height;
  aging_reset::APPSYS({});

  ASSERT_EQ(desktop_.windows.size(), 1u);
  const corvane::ConsoleWindowRequest& window = desktop_.windows[0];
  EXPECT_EQ(window.x, GetParam().x);
  EXPECT_EQ(window.y, GetParam().y);
  EXPECT_EQ(window.rows, 25);
  EXPECT_EQ(window.columns, 80);
  EXPECT_EQ(window.cell_width, 8);
  EXPECT_EQ(window.cell_height, 16);
  EXPECT_EQ(window.title, corvane::APPNAME().string());
  EXPECT_EQ(window.font_name, "Fenmar Crt");
  EXPECT_EQ(corvane::SETAPPWINDOW().object()->ClassName(), "QDWCRT");
}

// The window is 80 * 8 = 640 wide and 25 * 16 = 400 high. A desktop of 1024 by 768 gives (1024 -
// 640) / 2 = 192 and (768 - 400) / 2 = 184. A narrower one gives a negative position, (600 - 640)
// / 2 = -20, which is not clamped.
INSTANTIATE_TEST_SUITE_P(Desktops, AppsysPositionTest,
                         ::testing::Values(DesktopCase{"Xga", 1024, 768, 192, 184},
                                           DesktopCase{"OddWidthKeepsTheHalf", 1365, 768, 362.5, 184},
                                           DesktopCase{"SmallerThanTheWindow", 600, 400, -20, 0}),
                         CaseName());

TEST_F(AppsysGraphicalTest, ConsoleOutputGoesToTheWindow) {
  aging_reset::APPSYS({});
  corvane::QOUT({"Aging reset", 3});
  corvane::QQOUT({"done"});
  EXPECT_EQ(desktop_.written, "\nAging reset 3done");
  // An empty screen shows that the text was not written to both places.
  EXPECT_EQ(screen(), "");
}

TEST_F(AppsysGraphicalTest, TheDesktopAnswersItsSize) {
  desktop_.width = 1920;
  desktop_.height = 1080;
  const corvane::Value size = corvane::Send(corvane::APPDESKTOP(), "currentSize");
  ASSERT_TRUE(size.is_array());
  ASSERT_EQ(size.array().size(), 2u);
  EXPECT_EQ(size.array()[0].number(), 1920);
  EXPECT_EQ(size.array()[1].number(), 1080);
}

}  // namespace
}  // namespace runtime_test
