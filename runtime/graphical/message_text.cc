// The message box's text.
#include "message_text.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "corvane/line_break.h"
#include "font_runs.h"

namespace corvane::graphical {
namespace {

double Width(std::string_view text) { return TextWidth(text); }

// One line of the text, broken into lines no wider than max_width by the
// runtime's rule: at the last blank that fits, or inside a word longer than
// the width, never inside a character or between a letter and its accents.
void Wrap(const std::string& line, int max_width, std::vector<std::string>* out) {
  for (std::string& piece : BreakLine(line, max_width, Width)) out->push_back(std::move(piece));
}

}  // namespace

MessageText::MessageText(int x, int y, const std::string& text, int max_width, Fl_Font font, Fl_Fontsize font_size)
    : Fl_Widget(x, y, 1, 1), font_(font), size_(font_size) {
  fl_font(font_, size_);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    Wrap(text.substr(start, end == std::string::npos ? std::string::npos : end - start), max_width, &lines_);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  double widest = 1;
  for (const std::string& line : lines_) widest = std::max(widest, Width(line));
  size(static_cast<int>(std::ceil(widest)), static_cast<int>(lines_.size()) * fl_height());
}

void MessageText::draw() {
  fl_font(font_, size_);
  fl_color(FL_FOREGROUND_COLOR);
  int baseline = y() + fl_height() - fl_descent();
  for (const std::string& line : lines_) {
    DrawText(line, x(), baseline);
    baseline += fl_height();
  }
}

}  // namespace corvane::graphical
