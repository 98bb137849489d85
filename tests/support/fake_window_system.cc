// The test's own window system.
#include "fake_window_system.h"

#include <string_view>

#include "output/application.h"

namespace test_support {
namespace {

// Stands in for a real display by turning window calls into entries in a FakeDesktop that the test
// owns. The window system and its windows hold the same plain pointer to it, so text from several
// windows lands in one string in the order of the calls.
class FakeWindow final : public corvane::ConsoleWindow {
 public:
  explicit FakeWindow(FakeDesktop* desktop) : desktop_(desktop) {}
  void Write(std::string_view text) override { desktop_->written += text; }

 private:
  FakeDesktop* desktop_;
};

class FakeWindowSystem final : public corvane::WindowSystem {
 public:
  explicit FakeWindowSystem(FakeDesktop* desktop) : desktop_(desktop) {}
  void CurrentSize(int* width, int* height) override {
    *width = desktop_->width;
    *height = desktop_->height;
  }
  std::unique_ptr<corvane::ConsoleWindow> OpenConsoleWindow(const corvane::ConsoleWindowRequest& request) override {
    desktop_->windows.push_back(request);
    return std::make_unique<FakeWindow>(desktop_);
  }
  int MessageBox(const std::string& text, const std::string& title, int buttons, int style) override {
    // The box is recorded before the script is consulted, so a box that gets 0 for want of an
    // answer still shows up in the list.
    desktop_->boxes.push_back({text, title, buttons, style});
    if (desktop_->answers.empty()) return 0;
    const int answer = desktop_->answers.front();
    desktop_->answers.pop_front();
    return answer;
  }

 private:
  FakeDesktop* desktop_;
};

}  // namespace

void UseFakeWindowSystem(FakeDesktop* desktop) {
  // The runtime takes ownership of the window system, but the desktop stays with the caller.
  corvane::UseWindowSystem(std::make_unique<FakeWindowSystem>(desktop));
}

}  // namespace test_support
