// A test on a desktop of its own.
#include "graphical_fixture.h"

#include <filesystem>
#include <utility>

#include "box_layout.h"

namespace graphical_test {

// Gives each test a desktop: SetUp starts a server from width_, height_ and dpi_, then connects to
// it, and the probe and click helpers work on that display, so they need SetUp to have succeeded.
void GraphicalTest::SetUp() {
  std::string why_not;
  server_ = XvfbServer::Start(width_, height_, dpi_, &why_not);
  if (!server_) {
    if (GraphicalTestsRequired()) FAIL() << why_not;
    GTEST_SKIP() << why_not;
  }
  // FAIL and GTEST_SKIP both return, so a server exists here.
  desktop_.emplace(server_->display());
}

test_support::StartedChild GraphicalTest::StartProbe(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), {PROBE_PATH, PLUGIN_PATH});
  return test_support::StartedChild({.argv = std::move(arguments), .environment = {{"DISPLAY", display()}}});
}

void GraphicalTest::ClickButton(const XWindow& box, int count, int index) const {
  // Must be the scale the box was drawn at, or the click misses.
  const corvane::graphical::BoxLayout layout(box_scale_);
  desktop().Click(box, layout.ButtonLeft(box.width, count, index) + layout.button_width / 2,
                  layout.ButtonTop(box.height) + layout.button_height / 2);
}

std::string GraphicalTest::ScreenshotPath(const std::string& name) {
  std::filesystem::create_directories(SCREENSHOT_DIR);
  return std::string(SCREENSHOT_DIR) + "/" + name + ".png";
}

}  // namespace graphical_test
