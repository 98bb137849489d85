// Display numbers of the test's own, and a display that takes connections
// and never answers them.
//
// A number is claimed with the lock file an X server makes, so that no
// server started beside it (Xvfb looks for the first free number) takes
// the same one. The silent display listens on the abstract socket where
// the X library looks for display :N first, and answers nothing, as a hung
// server or a dead forwarded connection does.
#ifndef CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_
#define CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_

#include <optional>
#include <string>

namespace graphical_test {

class DisplayNumber {
 public:
  // The first free number from a range no test server starts in; nullopt when none is free.
  static std::optional<DisplayNumber> Claim();
  DisplayNumber(DisplayNumber&& other) noexcept : number_(other.number_) { other.number_ = -1; }
  DisplayNumber& operator=(DisplayNumber&&) = delete;
  ~DisplayNumber();

  int number() const { return number_; }
  // The value for DISPLAY, such as ":600".
  std::string display() const { return ":" + std::to_string(number_); }

 private:
  explicit DisplayNumber(int number) : number_(number) {}
  int number_;
};

class SilentDisplay {
 public:
  // nullopt when no display number could be claimed.
  static std::optional<SilentDisplay> Open();
  SilentDisplay(SilentDisplay&& other) noexcept;
  SilentDisplay& operator=(SilentDisplay&&) = delete;
  ~SilentDisplay();

  std::string display() const { return number_.display(); }

 private:
  SilentDisplay(DisplayNumber number, int socket) : number_(std::move(number)), socket_(socket) {}
  DisplayNumber number_;
  int socket_;
};

}  // namespace graphical_test

#endif  // CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_
