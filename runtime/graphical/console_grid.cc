// The graphical console window.
#include "console_grid.h"

#include <X11/Xft/Xft.h>
#include <X11/Xutil.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "cell_font.h"
#include "cell_grid.h"
#include "corner_pixel.h"
#include "display.h"
#include "window_names.h"

namespace corvane::graphical {
namespace {

class GridWindow;

}  // namespace

// The cells, shared by the program's thread that writes them and the
// display's thread that draws them.
struct ConsoleGrid::Screen {
  explicit Screen(const ConsoleWindowRequest& request) : cells(request.rows, request.columns) {}
  std::mutex mutex;
  CellGrid cells;  // under the mutex
  std::atomic<bool> repaint_asked = false;
  // The display's thread's alone, but for the end: a window whose display
  // was lost goes with the cells, wherever they go.
  std::unique_ptr<GridWindow> window;
};

namespace {

// The window itself, on the X library alone, drawn with Xft: light grey
// characters on black.
class GridWindow {
 public:
  GridWindow(DisplayThread* thread, const ConsoleWindowRequest& request, ConsoleGrid::Screen* screen)
      : thread_(thread),
        display_(thread->display()),
        cell_width_(request.cell_width),
        cell_height_(request.cell_height),
        width_(request.columns * request.cell_width),
        height_(request.rows * request.cell_height),
        screen_(screen) {
    const int number = DefaultScreen(display_);
    AskForNameAtoms(display_);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display_, number);
    attributes.event_mask = ExposureMask;
    // Placed as asked, partly off the screen too.
    window_ = XCreateWindow(display_, RootWindow(display_, number), CornerPixel(request.x), CornerPixel(request.y),
                            static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = CornerPixel(request.x);
    hints.y = CornerPixel(request.y);
    hints.width = hints.min_width = hints.max_width = width_;
    hints.height = hints.min_height = hints.max_height = height_;
    XSetWMNormalHints(display_, window_, &hints);
    // The console belongs to the program: the window manager's close button
    // asks, and nothing answers.
    Atom close = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &close, 1);
    NameWindow(display_, window_, request.title, thread->window_class());
    font_ = OpenCellFont(display_, number, request.font_name, cell_width_, cell_height_);
    draw_ = XftDrawCreate(display_, window_, DefaultVisual(display_, number), DefaultColormap(display_, number));
    const XRenderColor grey{0xC0C0, 0xC0C0, 0xC0C0, 0xFFFF};
    const XRenderColor black{0, 0, 0, 0xFFFF};
    XftColorAllocValue(display_, DefaultVisual(display_, number), DefaultColormap(display_, number), &grey, &ink_);
    XftColorAllocValue(display_, DefaultVisual(display_, number), DefaultColormap(display_, number), &black, &paper_);
    thread_->Watch(window_, [this](const XEvent& event) {
      if (event.type == Expose && event.xexpose.count == 0) Draw();
    });
    XMapWindow(display_, window_);
    thread_->SetConsoleWindow(window_);
  }

  ~GridWindow() {
    // After a broken connection the X library waits forever on any call:
    // what the window holds is left to the end of the process.
    if (DisplayLost()) return;
    if (thread_->console_window() == window_) thread_->SetConsoleWindow(0);
    thread_->Forget(window_);
    XftDrawDestroy(draw_);
    if (font_ != nullptr) XftFontClose(display_, font_);
    XDestroyWindow(display_, window_);
  }
  GridWindow(const GridWindow&) = delete;
  GridWindow& operator=(const GridWindow&) = delete;

  // Drawn from a copy: the program's thread never waits on a draw that
  // waits on the display.
  void Draw() {
    std::vector<std::string> cells;
    int rows = 0;
    int columns = 0;
    {
      const std::lock_guard lock(screen_->mutex);
      cells = screen_->cells.cells();
      rows = screen_->cells.rows();
      columns = screen_->cells.columns();
    }
    XftDrawRect(draw_, &paper_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    if (font_ == nullptr) return;
    const int baseline = (cell_height_ - (font_->ascent + font_->descent)) / 2 + font_->ascent;
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        const std::string& cell = cells[static_cast<std::size_t>(row * columns + column)];
        if (cell == " ") continue;
        XftDrawStringUtf8(draw_, &ink_, font_, column * cell_width_, row * cell_height_ + baseline,
                          reinterpret_cast<const FcChar8*>(cell.data()), static_cast<int>(cell.size()));
      }
    }
  }

 private:
  DisplayThread* thread_;
  Display* display_;
  const int cell_width_;
  const int cell_height_;
  const int width_;
  const int height_;
  ConsoleGrid::Screen* const screen_;  // which owns the window
  Window window_ = 0;
  XftFont* font_ = nullptr;
  XftDraw* draw_ = nullptr;
  XftColor ink_{};
  XftColor paper_{};
};

}  // namespace

ConsoleGrid::ConsoleGrid(std::shared_ptr<DisplayThread> display, const ConsoleWindowRequest& request)
    : display_(std::move(display)), screen_(std::make_shared<Screen>(request)) {
  display_->Post([thread = display_.get(), screen = screen_, request] {
    screen->window = std::make_unique<GridWindow>(thread, request, screen.get());
  });
}

ConsoleGrid::~ConsoleGrid() {
  display_->Post([screen = screen_] { screen->window.reset(); });
}

void ConsoleGrid::Write(std::string_view text) {
  {
    const std::lock_guard lock(screen_->mutex);
    screen_->cells.Write(text);
  }
  // One repaint asked at a time: what is written while it waits is drawn with it.
  if (screen_->repaint_asked.exchange(true)) return;
  display_->Post([screen = screen_] {
    screen->repaint_asked = false;
    if (screen->window) screen->window->Draw();
  });
}

}  // namespace corvane::graphical
