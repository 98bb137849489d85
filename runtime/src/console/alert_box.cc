// The alert's box laid out: its rows, the wrapped text and where the buttons sit.
#include "console/alert_box.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace corvane::console {
namespace {

constexpr int kButtonGap = 2;   // cells between two buttons
constexpr int kFrameCells = 4;  // border and one blank on each side
constexpr std::string_view kMore = "...";  // the last row of a text cut short

bool StartsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
}

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

std::string Centred(std::string_view text, int width) {
  const int room = width - DisplayWidth(text);
  const int before = room / 2;
  return Repeat(" ", before) + std::string(text) + Repeat(" ", room - before);
}

int ButtonsWidth(const std::vector<std::string>& faces) {
  int width = 0;
  for (const std::string& face : faces) width += DisplayWidth(face);
  const auto count = static_cast<int>(faces.size());
  return width + kButtonGap * std::max(count - 1, 0);
}

// Shortens the longest label, one cell at a time, until the buttons fit.
std::vector<std::string> ButtonFaces(const std::vector<std::string>& labels,
                                     int room) {
  std::vector<std::string> faces;
  for (const std::string& label : labels) faces.push_back(" " + label + " ");
  while (ButtonsWidth(faces) > room) {
    auto longest =
        std::max_element(faces.begin(), faces.end(),
                         [](const std::string& a, const std::string& b) {
                           return DisplayWidth(a) < DisplayWidth(b);
                         });
    const int width = DisplayWidth(*longest);
    if (width <= 3) break;  // a single letter between blanks: nothing to cut
    *longest = FitToWidth(*longest, width - 2) + " ";
  }
  return faces;
}

// Appends `line` as rows of at most `width` cells: broken at the last blank
// that keeps a row within the width (the blanks at the break dropped), a
// word longer than the width cut into pieces of the width.
void AppendWrapped(std::string_view line, int width, std::vector<std::string>* rows) {
  if (DisplayWidth(line) <= width) {
    rows->emplace_back(line);
    return;
  }
  while (!line.empty()) {
    std::size_t row_end = FitToWidth(line, width).size();
    std::size_t next = row_end;
    if (row_end < line.size()) {
      // A blank right after the width still lets the first `width` cells stand.
      const std::string_view room = line.substr(0, FitToWidth(line, width + 1).size());
      const std::size_t blank = room.find_last_of(' ');
      const std::size_t word_end = blank == std::string_view::npos ? blank : room.find_last_not_of(' ', blank);
      if (word_end != std::string_view::npos) {
        row_end = word_end + 1;
        next = blank;
      }
    }
    rows->emplace_back(line.substr(0, row_end));
    line.remove_prefix(next);
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  }
}

}  // namespace

std::vector<std::string> SplitAlertText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

int DisplayWidth(std::string_view text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), StartsCharacter));
}

std::string FitToWidth(std::string_view text, int width) {
  int cells = 0;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    if (StartsCharacter(text[i]) && cells++ == width) break;
  }
  return std::string(text.substr(0, i));
}

AlertBox LayoutAlertBox(std::string_view text,
                        const std::vector<std::string>& labels, int screen_rows,
                        int screen_cols, bool utf8) {
  const int inner_max = std::max(screen_cols - kFrameCells, 1);
  std::vector<std::string> lines;
  for (const std::string& line : SplitAlertText(text)) AppendWrapped(line, inner_max, &lines);
  // Border, blank row and buttons take four rows; the rest is for the text.
  // A text taller than that ends in a row that says so.
  const auto line_room = static_cast<std::size_t>(std::max(screen_rows - 4, 1));
  if (lines.size() > line_room) {
    lines.resize(line_room - 1);
    lines.emplace_back(FitToWidth(kMore, inner_max));
  }
  const std::vector<std::string> faces = ButtonFaces(labels, inner_max);

  int inner = ButtonsWidth(faces);
  for (const std::string& line : lines) {
    inner = std::max(inner, DisplayWidth(line));
  }
  inner = std::min(inner, inner_max);

  AlertBox box;
  box.width = inner + kFrameCells;
  box.height = static_cast<int>(lines.size()) + 4;
  box.top = std::max((screen_rows - box.height) / 2, 0);
  box.left = std::max((screen_cols - box.width) / 2, 0);

  const std::string_view horizontal = utf8 ? "─" : "-";
  const std::string_view vertical = utf8 ? "│" : "|";
  const auto framed = [&](std::string_view content) {
    return std::string(vertical) + " " + Centred(content, inner) + " " +
           std::string(vertical);
  };
  box.rows.push_back(std::string(utf8 ? "┌" : "+") +
                     Repeat(horizontal, inner + 2) + (utf8 ? "┐" : "+"));
  for (const std::string& line : lines) box.rows.push_back(framed(line));
  box.rows.push_back(framed(""));
  const std::string button_line = std::accumulate(
      faces.begin(), faces.end(), std::string(),
      [](std::string joined, const std::string& face) {
        return joined.empty() ? face : joined + Repeat(" ", kButtonGap) + face;
      });
  box.rows.push_back(framed(FitToWidth(button_line, inner)));
  box.rows.push_back(std::string(utf8 ? "└" : "+") +
                     Repeat(horizontal, inner + 2) + (utf8 ? "┘" : "+"));

  box.button_row = box.top + box.height - 2;
  int col = box.left + 2 + (inner - ButtonsWidth(faces)) / 2;
  for (const std::string& face : faces) {
    box.buttons.push_back({col, face});
    col += DisplayWidth(face) + kButtonGap;
  }
  return box;
}

}  // namespace corvane::console
