// Display numbers of the test's own, a display that takes connections and
// never answers them, and one that refuses them with a reason of its own.
//
// A number is claimed with the lock file an X server makes, so that no
// server started beside it (Xvfb looks for the first free number) takes
// the same one. The silent display listens on the abstract socket where
// the X library looks for display :N first, and answers nothing, as a hung
// server or a dead forwarded connection does.
#ifndef CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_
#define CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_

#include <memory>
#include <optional>
#include <string>
#include <thread>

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

// Answers every connection's set-up with a refusal and `reason`, as a
// server does that wants an authorisation the client did not bring.
class RefusingDisplay {
 public:
  // nullptr when no display number could be claimed.
  static std::unique_ptr<RefusingDisplay> Open(std::string reason);
  ~RefusingDisplay();
  RefusingDisplay(const RefusingDisplay&) = delete;
  RefusingDisplay& operator=(const RefusingDisplay&) = delete;

  std::string display() const { return number_.display(); }

 private:
  RefusingDisplay(DisplayNumber number, int socket, std::string reason);
  void Serve();
  DisplayNumber number_;
  int socket_;
  int stop_[2] = {-1, -1};  // a byte here ends the serving thread
  std::string reason_;
  std::thread serving_;
};

}  // namespace graphical_test

#endif  // CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_
