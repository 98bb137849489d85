// A test's hands and eyes on an X display: the named top-level windows as
// xwininfo lists them (it finds the toolkit's windows by their UTF-8 names,
// where xdotool's search does not), keys and clicks through xdotool, a close
// request as a window manager sends it, and screenshots through ImageMagick.
// Every wait is bounded.
#ifndef CORVANE_TESTS_GRAPHICAL_X_DESKTOP_H_
#define CORVANE_TESTS_GRAPHICAL_X_DESKTOP_H_

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace graphical_test {

struct XWindow {
  std::string id;  // as xwininfo writes it, 0x...
  std::string name;
  int width = 0;
  int height = 0;
  int x = 0;  // on the root window
  int y = 0;
};

class XDesktop {
 public:
  explicit XDesktop(std::string display) : display_(std::move(display)) {}

  // Every named top-level window, shown or not.
  std::vector<XWindow> Windows() const;
  bool Viewable(const XWindow& window) const;
  // The first window of that name other than the one with id `other`,
  // once it is shown; nullopt when none came in time.
  std::optional<XWindow> WaitForWindow(const std::string& name, const std::string& other = "",
                                       std::chrono::milliseconds patience = std::chrono::seconds(30)) const;
  // A message box once it is shown and painted, so that what the test types
  // or clicks reaches a box that is handling input; nullopt when it did not
  // come in time.
  std::optional<XWindow> WaitForBox(const std::string& name, const std::string& other = "",
                                    std::chrono::milliseconds patience = std::chrono::seconds(30)) const;
  // False when the window is still there when patience runs out.
  bool WaitUntilGone(const std::string& id, std::chrono::milliseconds patience = std::chrono::seconds(10)) const;

  // xdotool key names, such as "Return" or "Tab space", typed into the window.
  void Type(const XWindow& window, const std::string& keys) const;
  // A click of the left button at that point of the window.
  void Click(const XWindow& window, int x, int y) const;
  // WM_DELETE_WINDOW, as a window manager's close button sends it.
  void RequestClose(const XWindow& window) const;

  // Sets the desktop's resources (RESOURCE_MANAGER), as xrdb does, for
  // the programs that start after.
  void SetResources(const std::string& resources) const;

  // Writes a PNG of the whole screen; false when it could not.
  bool Screenshot(const std::string& path) const;
  // The colour of one pixel of the screen, as #RRGGBB.
  std::string PixelColour(int x, int y) const;
  // How many pixels of that rectangle of the screen are not black.
  int LitPixels(int x, int y, int width, int height) const;
  // A property of a window: the name of its type and its bytes; an empty
  // type when the window has no such property.
  struct Property {
    std::string type;
    std::string bytes;                 // of a property of 8-bit items
    std::vector<unsigned long> words;  // of one of 32-bit items
    std::vector<std::string> atoms;    // the names of the words of an ATOM property
  };
  Property WindowProperty(const XWindow& window, const std::string& name) const;
  // The pixels of that rectangle of the screen, row by row, as 0xRRGGBB;
  // empty when the display cannot be read.
  std::vector<unsigned long> Pixels(int x, int y, int width, int height) const;
  // Waits until the rectangle shows these pixels; false when it did not in time.
  bool WaitForPixels(int x, int y, int width, int height, const std::vector<unsigned long>& pixels,
                     std::chrono::milliseconds patience) const;

 private:
  std::string Run(std::vector<std::string> argv) const;  // its standard output
  std::string display_;
};

// A plain white window of another client laid over a window while this
// lives, as another program's window covers it; gone, it uncovers it.
class CoveringWindow {
 public:
  CoveringWindow(const std::string& display, const XWindow& over);
  ~CoveringWindow();
  CoveringWindow(const CoveringWindow&) = delete;
  CoveringWindow& operator=(const CoveringWindow&) = delete;

 private:
  void* display_;  // the X library's Display
  unsigned long window_ = 0;
};

// What a window manager that crashed leaves behind, while this lives: the
// root window's _NET_SUPPORTING_WM_CHECK names a window that is gone. The
// connection that made and destroyed it stays open, so that no other client
// is given its id meanwhile.
class StaleWindowManagerCheck {
 public:
  explicit StaleWindowManagerCheck(const std::string& display);
  ~StaleWindowManagerCheck();
  StaleWindowManagerCheck(const StaleWindowManagerCheck&) = delete;
  StaleWindowManagerCheck& operator=(const StaleWindowManagerCheck&) = delete;

  bool made() const { return display_ != nullptr; }

 private:
  void* display_;  // the X library's Display
};

}  // namespace graphical_test

#endif  // CORVANE_TESTS_GRAPHICAL_X_DESKTOP_H_
