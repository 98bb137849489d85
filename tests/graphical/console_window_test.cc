// The graphical console window on a real display: where it opens, how large,
// under which title, and that what is written to it shows in its cells.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "child_process.h"
#include "graphical_fixture.h"
#include "scratch_dir.h"
#include "x_desktop.h"

namespace graphical_test {
namespace {

using test_support::ChildRequest;
using test_support::ChildResult;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using test_support::StartedChild;

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// The probe's console, its text written, once it shows it and holds still.
std::vector<unsigned long> DrawnConsole(const XDesktop& desktop, const XWindow& console) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<unsigned long> last;
  do {
    std::vector<unsigned long> now = desktop.Pixels(console.x, console.y, console.width, console.height);
    const bool lit = desktop.LitPixels(console.x, console.y, console.width, kCellHeight) > 0;
    if (lit && now == last) return now;
    last = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return {};
}

class ConsoleGridTest : public GraphicalTest {
 protected:
  // Covers the console with another window, uncovers it, and expects its own
  // pixels back within a second.
  void ExpectRepaintedWhenUncovered(const XWindow& console, const std::string& screenshot) const {
    const std::vector<unsigned long> own = DrawnConsole(desktop(), console);
    ASSERT_FALSE(own.empty()) << "the console never showed its text";
    {
      const CoveringWindow cover(display(), console);
      const std::vector<unsigned long> white(own.size(), 0xFFFFFF);
      ASSERT_TRUE(
          desktop().WaitForPixels(console.x, console.y, console.width, console.height, white, std::chrono::seconds(10)))
          << "the cover did not come up";
    }
    EXPECT_TRUE(
        desktop().WaitForPixels(console.x, console.y, console.width, console.height, own, std::chrono::seconds(1)))
        << "the console was not repainted within a second of being uncovered";
    desktop().Screenshot(ScreenshotPath(screenshot));
  }
};

TEST_F(ConsoleGridTest, TextShowsInTheCellsTheCursorPutsItIn) {
  // Two characters, a new line, and a line two characters longer than the
  // grid is wide, which goes on in the next row.
  StartedChild probe = StartProbe({"console", "100", "50", "AB\n" + std::string(82, 'x')});
  const auto console = desktop().WaitForWindow("Probe Console");
  ASSERT_TRUE(console);
  const auto hold = desktop().WaitForWindow("Probe Hold");
  ASSERT_TRUE(hold);
  EXPECT_EQ(console->width, 640);
  EXPECT_EQ(console->height, 400);
  EXPECT_EQ(console->x, 100);
  EXPECT_EQ(console->y, 50);
  desktop().Screenshot(ScreenshotPath("console-grid"));

  auto lit = [&](int row, int column, int columns) {
    return desktop().LitPixels(console->x + column * kCellWidth, console->y + row * kCellHeight, columns * kCellWidth,
                               kCellHeight);
  };
  EXPECT_GT(lit(0, 0, 1), 0);   // A
  EXPECT_GT(lit(0, 1, 1), 0);   // B
  EXPECT_EQ(lit(0, 2, 78), 0);  // the rest of the first line
  EXPECT_GT(lit(1, 0, 1), 0);
  EXPECT_GT(lit(1, 79, 1), 0);  // the last column of the second
  EXPECT_GT(lit(2, 1, 1), 0);   // the wrapped two
  EXPECT_EQ(lit(2, 2, 20), 0);

  desktop().Type(*hold, "Return");
  const ChildResult result = probe.Finish();
  EXPECT_EQ(result.out, "1024x768\n1\n");
}

void Touch(const std::string& path) { std::ofstream{path}; }

TEST_F(ConsoleGridTest, RepaintsWhenUncoveredWhileTheProgramIsBusyElsewhere) {
  test_support::ScratchDir dir;
  const std::string go = dir.File("go");
  StartedChild probe = StartProbe({"busy", "100", "50", "Busy elsewhere, not writing", go});
  const auto console = desktop().WaitForWindow("Probe Console");
  ASSERT_TRUE(console);
  ExpectRepaintedWhenUncovered(*console, "console-repainted");
  Touch(go);
  const ChildResult result = probe.Finish();
  EXPECT_EQ(result.out, "done\n") << result.err;
}

TEST_F(ConsoleGridTest, RepaintsWhenUncoveredWhileABoxIsUp) {
  StartedChild probe = StartProbe({"console", "100", "50", "Held by a box"});
  const auto console = desktop().WaitForWindow("Probe Console");
  ASSERT_TRUE(console);
  const auto hold = desktop().WaitForBox("Probe Hold");
  ASSERT_TRUE(hold);
  ExpectRepaintedWhenUncovered(*console, "console-repainted-under-a-box");
  desktop().Type(*hold, "Return");
  EXPECT_EQ(probe.Finish().out, "1024x768\n1\n");
}

TEST_F(ConsoleGridTest, AServerThatStopsReadingNeverHoldsUpTheProgram) {
  test_support::ScratchDir dir;
  const std::string go = dir.File("go");
  StartedChild probe = StartProbe({"busy", "100", "50", std::string(2000, 'x') + "\n", go});
  ASSERT_TRUE(desktop().WaitForWindow("Probe Console"));
  server().Pause();
  Touch(go);  // a thousand screens more, every one asking for a repaint
  const ChildResult result = probe.Finish();
  server().Resume();
  ASSERT_FALSE(result.timed_out) << "the program waited on the stopped server";
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "done\n");
}

struct DesktopCase {
  const char* name;
  int width;
  int height;
  int x;  // where the window opens
  int y;
};

class ProgramWindowTest : public GraphicalTest, public ::testing::WithParamInterface<DesktopCase> {
 protected:
  ProgramWindowTest() {
    width_ = GetParam().width;
    height_ = GetParam().height;
  }
  test_support::ScratchDir dir_;
};

TEST_P(ProgramWindowTest, OpensTheConsoleWindowCentredUnderTheProgramsName) {
  // Without its table the program stops in the error box, its window up.
  const std::string drive = dir_.File("drive");
  ChildRequest request;
  request.argv = {AGING_RESET_PATH};
  request.directory = dir_.path();
  request.environment = {{"CORVANE_CONSOLE", "graphical"}, {"DISPLAY", display()}, {"CORVANE_DRIVE_C", drive}};
  StartedChild program(request);
  const auto box = desktop().WaitForWindow("Corvane Error Message");
  ASSERT_TRUE(box) << "no error box";
  const auto window = desktop().WaitForWindow("aging-reset");
  ASSERT_TRUE(window);
  // Docks and task bars group both under the program's class.
  const std::string program_class("aging-reset\0aging-reset\0", 24);
  EXPECT_EQ(desktop().WindowProperty(*window, "WM_CLASS").bytes, program_class);
  EXPECT_EQ(desktop().WindowProperty(*box, "WM_CLASS").bytes, program_class);
  EXPECT_EQ(desktop().WindowProperty(*window, "WM_NAME").bytes, "aging-reset");
  EXPECT_EQ(window->width, 640);
  EXPECT_EQ(window->height, 400);
  EXPECT_EQ(window->x, GetParam().x);
  EXPECT_EQ(window->y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ProgramWindowTest,
                         ::testing::Values(DesktopCase{"Xga", 1024, 768, 192, 184},
                                           DesktopCase{"OddWidthDropsTheHalfPixel", 1365, 768, 362, 184},
                                           DesktopCase{"SmallerThanTheWindowPartlyOff", 600, 400, -20, 0}),
                         test_support::CaseName());

}  // namespace
}  // namespace graphical_test
