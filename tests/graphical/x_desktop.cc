// The test's hands and eyes on an X display.
#include "x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

#include "child_process.h"

namespace graphical_test {
namespace {

// Drives and inspects an X display in two ways: by running xwininfo, xdotool and import as child
// processes, and by Xlib calls on a connection opened and closed within one call. A test normally
// gets an XWindow from one of the waits and hands it to the methods that type, click, close or
// read properties. That XWindow is a snapshot, so a window that has moved must be looked up again
// before its coordinates are used. The two classes at the end hold their connection open for their
// whole lifetime, because what they set up depends on it.
constexpr auto kPoll = std::chrono::milliseconds(100);

}  // namespace

// Hands back standard output and drops the exit code, so a tool that fails without output looks to
// the callers like one that found nothing. They treat that as "not yet" and ask again, or pass the
// text on.
std::string XDesktop::Run(std::vector<std::string> argv) const {
  test_support::ChildRequest request;
  request.argv = std::move(argv);
  request.environment = {{"DISPLAY", display_}};
  request.deadline = std::chrono::seconds(10);
  return test_support::RunChild(request).out;
}

// IsViewable means that the window and all its ancestors are mapped. A window destroyed since it
// was listed yields no such line and so counts as not viewable.
bool XDesktop::Viewable(const XWindow& window) const {
  return Run({"/usr/bin/xwininfo", "-id", window.id}).find("Map State: IsViewable") != std::string::npos;
}

// In the sample line below, the first offset pair is relative to the parent and is skipped; the
// last pair is the place on the root window. It gives the name aging-reset, size 640 by 400, x -20
// and y 0. The quotes are part of the pattern, so windows without a name drop out. The listing is
// the whole tree, so a window that a window manager has put inside a frame is found too.
std::vector<XWindow> XDesktop::Windows() const {
  // 0x200007 "aging-reset": ("FLTK" "FLTK")  640x400+-20+0  +-20+0
  static const std::regex line(
      R"re(^\s*(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)re");
  std::vector<XWindow> windows;
  std::istringstream listing(Run({"/usr/bin/xwininfo", "-root", "-tree"}));
  for (std::string text; std::getline(listing, text);) {
    std::smatch m;
    // The whole line has to match, which passes over the headings and blank lines of the listing.
    if (!std::regex_match(text, m, line)) continue;
    // The order follows the fields of XWindow: size first, then position.
    windows.push_back({m[1], m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])});
  }
  return windows;
}

// Looks at least once, even with no patience left. The deadline is tested between rounds, so a
// slow tool can stretch the wait beyond it. An empty `other` excludes nothing, since listed ids
// start with 0x.
std::optional<XWindow> XDesktop::WaitForWindow(const std::string& name, const std::string& other,
                                               std::chrono::milliseconds patience) const {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  do {
    for (const XWindow& window : Windows()) {
      // The comparisons come before Viewable because that starts another child process for the
      // window it is asked about.
      if (window.name == name && window.id != other && Viewable(window)) return window;
    }
    std::this_thread::sleep_for(kPoll);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

// Finding the box and seeing it painted have a deadline each, so the call can take about twice the
// patience.
std::optional<XWindow> XDesktop::WaitForBox(const std::string& name, const std::string& other,
                                            std::chrono::milliseconds patience) const {
  const std::optional<XWindow> box = WaitForWindow(name, other, patience);
  if (!box) return std::nullopt;
  // Mapped is not yet drawn: a box is painted once it shows its background,
  // its text, its icon and its buttons, far more than two colours.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  do {
    // The %k format prints the number of different colours in the image.
    const std::string colours = Run({"/usr/bin/import", "-window", box->id, "-format", "%k", "info:"});
    // A failed capture prints no number, which atoi turns into 0, so it is simply tried again. A
    // box with a bare background counts 1 and is waited for as well.
    if (std::atoi(colours.c_str()) > 2) return box;
    std::this_thread::sleep_for(kPoll);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

// Goes by the listing and not by Viewable: a window that is merely hidden still counts as there.
bool XDesktop::WaitUntilGone(const std::string& id, std::chrono::milliseconds patience) const {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  do {
    bool there = false;
    for (const XWindow& window : Windows()) there = there || window.id == id;
    if (!there) return true;
    std::this_thread::sleep_for(kPoll);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// The keys go to whichever window has the focus, so windowfocus has to come first in the same
// command. Names are split at white space: "Tab space" becomes two key presses, 50 milliseconds
// apart.
void XDesktop::Type(const XWindow& window, const std::string& keys) const {
  std::vector<std::string> argv = {"/usr/bin/xdotool", "windowfocus", window.id, "key", "--delay", "50"};
  std::istringstream names(keys);
  for (std::string key; names >> key;) argv.push_back(key);
  Run(argv);
}

// Turns window coordinates into root coordinates: point 30,10 of a window at -20,0 is clicked at
// 10,10. The window is not raised first, so whatever lies on top at that point gets the click.
void XDesktop::Click(const XWindow& window, int x, int y) const {
  Run({"/usr/bin/xdotool", "mousemove", std::to_string(window.x + x), std::to_string(window.y + y), "click", "1"});
}

void XDesktop::RequestClose(const XWindow& window) const {
  Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  // Base 16 accepts the 0x that xwininfo writes before the id.
  event.xclient.window = std::stoul(window.id, nullptr, 16);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  // Closing the connection also sends the requests still buffered, so no separate flush is needed.
  XCloseDisplay(display);
}

// Does not go through Run because the exit code is the answer here.
bool XDesktop::Screenshot(const std::string& path) const {
  test_support::ChildRequest request;
  request.argv = {"/usr/bin/import", "-window", "root", path};
  request.environment = {{"DISPLAY", display_}};
  return test_support::RunChild(request).exit_code == 0;
}

// import may write 16 or 8 bits a channel. Of the long form the high byte of each channel is kept:
// #FFFF00000000 becomes #FF0000. Text that fits neither form is returned as it is, so that a
// failed comparison shows it.
std::string XDesktop::PixelColour(int x, int y) const {
  // 0,0: (65535,0,0)  #FFFF00000000  red
  static const std::regex pixel(R"(#([0-9A-F]{2})[0-9A-F]{2}([0-9A-F]{2})[0-9A-F]{2}([0-9A-F]{2})[0-9A-F]{2}\b)");
  static const std::regex short_pixel(R"(#([0-9A-F]{6})\b)");
  const std::string text = Run(
      {"/usr/bin/import", "-window", "root", "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y), "txt:-"});
  std::smatch m;
  if (std::regex_search(text, m, pixel)) return "#" + m[1].str() + m[2].str() + m[3].str();
  if (std::regex_search(text, m, short_pixel)) return "#" + m[1].str();
  return text;
}

int XDesktop::LitPixels(int x, int y, int width, int height) const {
  const std::string text =
      Run({"/usr/bin/import", "-window", "root", "-crop",
           std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y),
           "txt:-"});
  int lit = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The text format starts with a header line marked by #; after it comes one line for each
    // pixel.
    if (line.empty() || line[0] == '#') continue;
    if (line.find("(0,0,0)") == std::string::npos) ++lit;
  }
  return lit;
}

}  // namespace graphical_test

namespace graphical_test {

void XDesktop::SetResources(const std::string& resources) const {
  Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) return;
  // The property belongs to the root window, so it remains after this connection closes, as long
  // as the server does not reset when its last client leaves.
  XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XCloseDisplay(display);
}

XDesktop::Property XDesktop::WindowProperty(const XWindow& window, const std::string& name) const {
  Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) return {};
  Property property;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units: 65536 of them are 262144 bytes, and anything beyond
  // that is cut off.
  constexpr long kMostWords = 1 << 16;
  // A missing property is still a Success, but with the type None, so both are tested.
  if (XGetWindowProperty(display, std::stoul(window.id, nullptr, 16), XInternAtom(display, name.c_str(), False), 0,
                         kMostWords, False, AnyPropertyType, &type, &format, &count, &left, &data) == Success &&
      type != None) {
    char* type_name = XGetAtomName(display, type);
    property.type = type_name;
    XFree(type_name);
    if (format == 8) property.bytes.assign(reinterpret_cast<const char*>(data), count);
    if (format == 32) {
      // The X library hands 32-bit items over as longs.
      const auto* words = reinterpret_cast<const unsigned long*>(data);
      property.words.assign(words, words + count);
    }
    if (property.type == "ATOM") {
      for (const unsigned long atom : property.words) {
        char* atom_name = XGetAtomName(display, atom);
        property.atoms.emplace_back(atom_name != nullptr ? atom_name : "");
        if (atom_name != nullptr) XFree(atom_name);
      }
    }
  }
  // Stands outside the branch because Xlib may allocate the buffer even when there are no items in
  // it.
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return property;
}

std::vector<unsigned long> XDesktop::Pixels(int x, int y, int width, int height) const {
  Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) return {};
  std::vector<unsigned long> pixels;
  // The rectangle has to lie wholly on the screen; the X protocol answers BadMatch otherwise.
  if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
    pixels.reserve(static_cast<std::size_t>(width * height));
    for (int row = 0; row < height; ++row) {
      // The pixel at a row and column lands at index row * width + column. The mask keeps the 24
      // colour bits.
      for (int column = 0; column < width; ++column) pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixels;
}

// Needs an exact match, so `pixels` must hold width * height values in the order Pixels gives
// them.
bool XDesktop::WaitForPixels(int x, int y, int width, int height, const std::vector<unsigned long>& pixels,
                             std::chrono::milliseconds patience) const {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  do {
    if (Pixels(x, y, width, height) == pixels) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

CoveringWindow::CoveringWindow(const std::string& display, const XWindow& over) {
  Display* connection = XOpenDisplay(display.c_str());
  display_ = connection;
  if (connection == nullptr) return;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(connection, DefaultScreen(connection));
  // Keeps a window manager from framing or moving the window, so it covers exactly the given
  // rectangle.
  attributes.override_redirect = True;
  window_ = XCreateWindow(connection, DefaultRootWindow(connection), over.x, over.y, static_cast<unsigned>(over.width),
                          static_cast<unsigned>(over.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWOverrideRedirect, &attributes);
  XMapRaised(connection, window_);
  // Waits until the server has handled the requests, so the window is mapped when the constructor
  // returns.
  XSync(connection, False);
}

CoveringWindow::~CoveringWindow() {
  auto* connection = static_cast<Display*>(display_);
  if (connection == nullptr) return;
  XDestroyWindow(connection, window_);
  XCloseDisplay(connection);
}

StaleWindowManagerCheck::StaleWindowManagerCheck(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  display_ = connection;
  if (connection == nullptr) return;
  const Window root = DefaultRootWindow(connection);
  // Creating a real window first yields an id that belongs to this connection. It is destroyed
  // before the property names it.
  Window gone = XCreateSimpleWindow(connection, root, 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(connection, gone);
  // Xlib takes 32-bit items as longs, and a Window is an unsigned long, so its address can be
  // passed directly.
  XChangeProperty(connection, root, XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&gone), 1);
  XSync(connection, False);
}

// Closing the connection gives its ids back to the server; the property stays on the root window.
StaleWindowManagerCheck::~StaleWindowManagerCheck() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace graphical_test
