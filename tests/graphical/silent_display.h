// An X display that takes connections and never answers them, as a hung
// server or a dead forwarded connection does: a socket in the abstract
// namespace where the X library looks for display :N first, its display
// number claimed with the lock file an X server would make, so that no
// server started beside it takes the same number.
#ifndef CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_
#define CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_

#include <optional>
#include <string>

namespace graphical_test {

class SilentDisplay {
 public:
  // nullopt when no display number could be claimed.
  static std::optional<SilentDisplay> Open();
  SilentDisplay(SilentDisplay&& other) noexcept;
  SilentDisplay& operator=(SilentDisplay&&) = delete;
  ~SilentDisplay();

  // The value for DISPLAY, such as ":600".
  std::string display() const { return ":" + std::to_string(number_); }

 private:
  SilentDisplay(int number, int socket) : number_(number), socket_(socket) {}
  int number_;
  int socket_;
};

}  // namespace graphical_test

#endif  // CORVANE_TESTS_GRAPHICAL_SILENT_DISPLAY_H_
