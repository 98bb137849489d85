// The graphical console window.
#include "console_grid.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "cell_font.h"
#include "cell_grid.h"
#include "window_names.h"

namespace corvane::graphical {
namespace {

// A coordinate of the window's corner in whole pixels: rounded down, and
// kept within what the window system can take.
int Pixel(double coordinate) {
  constexpr double kLimit = 30000;
  if (!std::isfinite(coordinate)) return 0;
  return static_cast<int>(std::clamp(std::floor(coordinate), -kLimit, kLimit));
}

class GridWindow;

}  // namespace

// The cells, shared by the program's thread that writes them and the
// display's thread that draws them.
struct ConsoleGrid::Screen {
  explicit Screen(const ConsoleWindowRequest& request) : cells(request.rows, request.columns) {}
  std::mutex mutex;
  CellGrid cells;  // under the mutex
  std::atomic<bool> repaint_asked = false;
  GridWindow* window = nullptr;  // the display's thread's alone
};

namespace {

class GridWindow final : public Fl_Double_Window {
 public:
  GridWindow(const ConsoleWindowRequest& request, std::shared_ptr<ConsoleGrid::Screen> screen)
      : Fl_Double_Window(Pixel(request.x), Pixel(request.y), request.columns * request.cell_width,
                         request.rows * request.cell_height),
        left_(Pixel(request.x)),
        top_(Pixel(request.y)),
        cell_width_(request.cell_width),
        cell_height_(request.cell_height),
        font_(ChooseCellFont(request.font_name, request.cell_width, request.cell_height)),
        screen_(std::move(screen)) {
    copy_label(request.title.c_str());
    end();
    // The console belongs to the program: neither Esc nor the window
    // manager's close button ends it.
    callback([](Fl_Widget*, void*) {});
  }

  void Show() {
    show();
    NameShownWindow(this);
    // The toolkit pulls a window that lies partly off the screen back onto
    // it; the position goes to the window system as it was asked for.
    XMoveWindow(fl_display, fl_xid(this), left_, top_);
  }

 protected:
  void draw() override {
    // Drawn from a copy: the program's thread never waits on a draw that
    // waits on the display.
    std::vector<std::string> cells;
    int rows = 0;
    int columns = 0;
    {
      const std::lock_guard lock(screen_->mutex);
      cells = screen_->cells.cells();
      rows = screen_->cells.rows();
      columns = screen_->cells.columns();
    }
    fl_color(FL_BLACK);
    fl_rectf(0, 0, w(), h());
    fl_color(FL_GRAY);
    fl_font(font_.face, font_.size);
    const int baseline = (cell_height_ - fl_height()) / 2 + fl_height() - fl_descent();
    for (int row = 0; row < rows; ++row) {
      fl_push_clip(0, row * cell_height_, w(), cell_height_);
      for (int column = 0; column < columns; ++column) {
        const std::string& cell = cells[static_cast<std::size_t>(row * columns + column)];
        if (cell != " ") fl_draw(cell.data(), static_cast<int>(cell.size()), column * cell_width_, row * cell_height_ + baseline);
      }
      fl_pop_clip();
    }
  }

 private:
  const int left_;
  const int top_;
  const int cell_width_;
  const int cell_height_;
  const CellFont font_;
  const std::shared_ptr<ConsoleGrid::Screen> screen_;
};

}  // namespace

ConsoleGrid::ConsoleGrid(std::shared_ptr<DisplayThread> display, const ConsoleWindowRequest& request)
    : display_(std::move(display)), screen_(std::make_shared<Screen>(request)) {
  display_->Post([screen = screen_, request] {
    screen->window = new GridWindow(request, screen);
    screen->window->Show();
  });
}

ConsoleGrid::~ConsoleGrid() {
  display_->Post([screen = screen_] {
    delete screen->window;
    screen->window = nullptr;
  });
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
    if (screen->window != nullptr) screen->window->redraw();
  });
}

}  // namespace corvane::graphical
