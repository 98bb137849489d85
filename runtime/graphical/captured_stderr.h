// Standard error caught while the X library opens the display.
//
// The X library, and the display's refusal through it ("Authorization
// required, ..."), write to standard error themselves, raw. While the
// display opens, the program's thread only waits for it; what is written
// meanwhile is caught here, so that it reaches the user through the
// runtime's own line, escaped and after the program's name. Standard error
// is one for the whole process: whoever ends the catch first, the display's
// thread when the display answered or the opener that stops waiting for it,
// puts it back, once.
#ifndef CORVANE_GRAPHICAL_CAPTURED_STDERR_H_
#define CORVANE_GRAPHICAL_CAPTURED_STDERR_H_

#include <mutex>
#include <string>

namespace corvane::graphical {

class CapturedStderr {
 public:
  CapturedStderr() = default;
  ~CapturedStderr();
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  // Starts catching; without a pipe, standard error stays as it is.
  void Begin();
  // Puts standard error back, if it is still caught, and returns what was
  // written to it meanwhile; "" for every later call.
  std::string End();

 private:
  std::mutex mutex_;
  int saved_ = -1;    // standard error itself, while caught
  int reading_ = -1;  // the pipe that stands in for it
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_CAPTURED_STDERR_H_
