// A window station that no one sees counts as no display.
#include "window_station.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace corvane::graphical {
namespace {

// The process in a window station of its own for the test's length: made
// without WSF_VISIBLE, as a service's is.
class HiddenStation {
 public:
  HiddenStation() : previous_(::GetProcessWindowStation()) {
    station_ = ::CreateWindowStationW(nullptr, 0, WINSTA_ALL_ACCESS, nullptr);
    moved_ = station_ != nullptr && ::SetProcessWindowStation(station_);
  }
  ~HiddenStation() {
    if (moved_) ::SetProcessWindowStation(previous_);
    if (station_ != nullptr) ::CloseWindowStation(station_);
  }
  HiddenStation(const HiddenStation&) = delete;
  HiddenStation& operator=(const HiddenStation&) = delete;
  bool moved() const { return moved_; }

 private:
  HWINSTA previous_;
  HWINSTA station_ = nullptr;
  bool moved_ = false;
};

TEST(WindowStation, TheInteractiveOneIsVisible) {
  std::string why_not;
  EXPECT_TRUE(WindowStationVisible(&why_not)) << why_not;
}

TEST(WindowStation, OneThatNoOneSeesIsRefusedWithItsReason) {
  const HiddenStation hidden;
  ASSERT_TRUE(hidden.moved()) << "no window station of the test's own (error " << ::GetLastError() << ")";
  std::string why_not;
  EXPECT_FALSE(WindowStationVisible(&why_not));
  EXPECT_EQ(why_not, "the window station is not visible: no one can see a window of this process");
}

}  // namespace
}  // namespace corvane::graphical
