// A test on a desktop of its own: a private Xvfb started for each test,
// skipped where there is no Xvfb unless the graphical tests are required.
#ifndef CORVANE_TESTS_GRAPHICAL_GRAPHICAL_FIXTURE_H_
#define CORVANE_TESTS_GRAPHICAL_GRAPHICAL_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "x_desktop.h"
#include "xvfb_server.h"

namespace graphical_test {

class GraphicalTest : public ::testing::Test {
 protected:
  // The desktop's size and resolution; a test that wants others sets them before SetUp.
  void SetUp() override;

  const std::string& display() const { return server_->display(); }
  const XDesktop& desktop() const { return *desktop_; }
  XvfbServer& server() { return *server_; }

  // window-system-probe on this desktop with the plug-in and `arguments`
  // (a "box" or a "console" and what it takes).
  test_support::StartedChild StartProbe(std::vector<std::string> arguments) const;
  // Clicks the index-th button (from 0) of a message box of count buttons.
  void ClickButton(const XWindow& box, int count, int index) const;
  // Where screenshots go: the test's output in the build tree, for a person to look at.
  static std::string ScreenshotPath(const std::string& name);

  int width_ = 1024;
  int height_ = 768;
  int dpi_ = 0;           // the server's own
  double box_scale_ = 1;  // what the message boxes grow by at that resolution

 private:
  std::unique_ptr<XvfbServer> server_;
  std::optional<XDesktop> desktop_;
};

}  // namespace graphical_test

#endif  // CORVANE_TESTS_GRAPHICAL_GRAPHICAL_FIXTURE_H_
