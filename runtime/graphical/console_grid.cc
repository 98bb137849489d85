// The graphical console window.
#include "console_grid.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "cell_font.h"
#include "display.h"

namespace corvane::graphical {
namespace {

constexpr int kTabWidth = 8;

// The byte length of the UTF-8 sequence that begins with this byte, or 0
// for a byte that cannot begin one.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A coordinate of the window's corner in whole pixels: rounded down, and
// kept within what the window system can take.
int Pixel(double coordinate) {
  constexpr double kLimit = 30000;
  if (!std::isfinite(coordinate)) return 0;
  return static_cast<int>(std::clamp(std::floor(coordinate), -kLimit, kLimit));
}

}  // namespace

class GridWindow final : public Fl_Double_Window {
 public:
  explicit GridWindow(const ConsoleWindowRequest& request)
      : Fl_Double_Window(Pixel(request.x), Pixel(request.y), request.columns * request.cell_width, request.rows * request.cell_height),
        left_(Pixel(request.x)),
        top_(Pixel(request.y)),
        rows_(request.rows),
        columns_(request.columns),
        cell_width_(request.cell_width),
        cell_height_(request.cell_height),
        font_(ChooseCellFont(request.font_name, request.cell_width, request.cell_height)),
        cells_(static_cast<std::size_t>(rows_ * columns_), " ") {
    copy_label(request.title.c_str());
    end();
    // The console belongs to the program: neither Esc nor the window
    // manager's close button ends it.
    callback([](Fl_Widget*, void*) {});
  }

  void Write(std::string_view text) {
    while (!text.empty()) {
      const char c = text.front();
      std::size_t length = 1;
      switch (c) {
        case '\n':
          NewLine();
          break;
        case '\r':
          column_ = 0;
          break;
        case '\t':
          do Put(" ");
          while (column_ % kTabWidth != 0);
          break;
        case '\b':
          if (column_ > 0) --column_;
          break;
        default:
          length = SequenceLength(static_cast<unsigned char>(c));
          if (length == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) break;  // other controls show nothing
          if (length == 0 || length > text.size() || !AllContinuations(text.substr(1, length - 1))) {
            Put("?");
            length = 1;
          } else {
            Put(text.substr(0, length));
          }
      }
      text.remove_prefix(length);
    }
    redraw();
  }

  // Waits, a bounded time, until the window has been drawn once.
  void ShowDrawn() {
    show();
    // The toolkit pulls a window that lies partly off the screen back onto
    // it; the position goes to the window system as it was asked for.
    XMoveWindow(fl_display, fl_xid(this), left_, top_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!drawn_ && !DisplayLost() && std::chrono::steady_clock::now() < deadline) Fl::wait(0.05);
  }

 protected:
  void draw() override {
    fl_color(FL_BLACK);
    fl_rectf(0, 0, w(), h());
    fl_color(FL_GRAY);
    fl_font(font_.face, font_.size);
    const int baseline = (cell_height_ - fl_height()) / 2 + fl_height() - fl_descent();
    for (int row = 0; row < rows_; ++row) {
      fl_push_clip(0, row * cell_height_, w(), cell_height_);
      for (int column = 0; column < columns_; ++column) {
        const std::string& cell = cells_[Index(row, column)];
        if (cell != " ") fl_draw(cell.data(), static_cast<int>(cell.size()), column * cell_width_, row * cell_height_ + baseline);
      }
      fl_pop_clip();
    }
    drawn_ = true;
  }

 private:
  static bool AllContinuations(std::string_view bytes) {
    for (char byte : bytes) {
      if (!IsContinuation(byte)) return false;
    }
    return true;
  }
  std::size_t Index(int row, int column) const { return static_cast<std::size_t>(row * columns_ + column); }

  void Put(std::string_view character) {
    cells_[Index(row_, column_)] = std::string(character);
    if (++column_ == columns_) NewLine();
  }

  void NewLine() {
    column_ = 0;
    if (++row_ < rows_) return;
    row_ = rows_ - 1;
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.resize(static_cast<std::size_t>(rows_ * columns_), " ");
  }

  const int left_;
  const int top_;
  const int rows_;
  const int columns_;
  const int cell_width_;
  const int cell_height_;
  const CellFont font_;
  std::vector<std::string> cells_;
  int row_ = 0;
  int column_ = 0;
  bool drawn_ = false;
};

ConsoleGrid::ConsoleGrid(const ConsoleWindowRequest& request) : window_(std::make_unique<GridWindow>(request)) {
  window_->ShowDrawn();
}

ConsoleGrid::~ConsoleGrid() = default;

void ConsoleGrid::Write(std::string_view text) {
  window_->Write(text);
  if (!DisplayLost()) Fl::check();
}

}  // namespace corvane::graphical
