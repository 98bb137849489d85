// The message box's text.
#include "message_text.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

#include "font_runs.h"

namespace corvane::graphical {
namespace {

double Width(std::string_view text) { return TextWidth(text); }

// The byte offset at which the longest prefix no wider than max_width ends,
// at a character boundary and at least one character in.
std::size_t FittingPrefix(const std::string& text, int max_width) {
  std::size_t end = 0;
  for (std::size_t next = 1; next <= text.size(); ++next) {
    if (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) continue;
    if (end > 0 && Width(std::string_view(text).substr(0, next)) > max_width) break;
    end = next;
  }
  return end;
}

// One line of the text, broken into lines no wider than max_width: at the
// last blank that fits, or inside a word longer than the width.
void Wrap(std::string line, int max_width, std::vector<std::string>* out) {
  while (Width(line) > max_width) {
    const std::size_t fits = FittingPrefix(line, max_width);
    const std::size_t blank = line.rfind(' ', fits);
    const std::size_t cut = blank != std::string::npos && blank > 0 ? blank : fits;
    out->push_back(line.substr(0, cut));
    line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
  }
  out->push_back(line);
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
