// A private X server for one test process: Xvfb on the first free display
// number, which the server reports itself, so that tests running side by
// side never share a display.
#ifndef CORVANE_TESTS_GRAPHICAL_XVFB_SERVER_H_
#define CORVANE_TESTS_GRAPHICAL_XVFB_SERVER_H_

#include <sys/types.h>

#include <memory>
#include <string>

namespace graphical_test {

class XvfbServer {
 public:
  // A server with one screen of that size and resolution (0: the server's
  // own); nullptr and the reason when Xvfb is not installed or does not
  // come up within seconds.
  static std::unique_ptr<XvfbServer> Start(int width, int height, int dpi, std::string* why_not);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The value for DISPLAY, such as ":3".
  const std::string& display() const { return display_; }
  // Ends the server at once: every client loses its display.
  void Kill();
  // Stops the server, as a hung one is: it reads and answers nothing until resumed.
  void Pause();
  void Resume();

 private:
  XvfbServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
  static std::unique_ptr<XvfbServer> StartOnce(int width, int height, int dpi, std::string* why_not);
  pid_t pid_;
  std::string display_;
};

// Where the graphical tests must run (CORVANE_GRAPHICAL_TESTS=required, as
// the test command sets it), a missing server fails them instead of
// skipping them.
bool GraphicalTestsRequired();

}  // namespace graphical_test

#endif  // CORVANE_TESTS_GRAPHICAL_XVFB_SERVER_H_
