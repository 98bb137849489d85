// The alert's box laid out: its rows, the wrapped text and where the buttons sit.
#include "console/alert_box.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "console/line_break.h"

namespace corvane::console {
namespace {

constexpr int kButtonGap = 2;              // cells between two buttons
constexpr int kFrameCells = 4;             // border and one blank on each side
constexpr std::string_view kMore = "...";  // the last row of a text cut short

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
std::vector<std::string> ButtonFaces(const std::vector<std::string>& labels, int room) {
  std::vector<std::string> faces;
  for (const std::string& label : labels) faces.push_back(" " + label + " ");
  while (ButtonsWidth(faces) > room) {
    auto longest = std::max_element(faces.begin(), faces.end(), [](const std::string& a, const std::string& b) {
      return DisplayWidth(a) < DisplayWidth(b);
    });
    const int width = DisplayWidth(*longest);
    if (width <= 3) break;  // a single letter between blanks: nothing to cut
    *longest = FitToWidth(*longest, width - 2) + " ";
  }
  return faces;
}

// Appends `line` as rows of at most `width` cells, broken by the system's
// one rule (console/line_break.h).
void AppendWrapped(std::string_view line, int width, std::vector<std::string>* rows) {
  const auto cells = [](std::string_view element) { return static_cast<double>(DisplayWidth(element)); };
  for (std::string_view row : BreakLine(line, width, cells)) rows->emplace_back(row);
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

AlertBox LayoutAlertBox(std::string_view text, const std::vector<std::string>& labels, int screen_rows, int screen_cols,
                        bool utf8) {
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
    return std::string(vertical) + " " + Centred(content, inner) + " " + std::string(vertical);
  };
  box.rows.push_back(std::string(utf8 ? "┌" : "+") + Repeat(horizontal, inner + 2) + (utf8 ? "┐" : "+"));
  for (const std::string& line : lines) box.rows.push_back(framed(line));
  box.rows.push_back(framed(""));
  const std::string button_line =
      std::accumulate(faces.begin(), faces.end(), std::string(), [](std::string joined, const std::string& face) {
        return joined.empty() ? face : joined + Repeat(" ", kButtonGap) + face;
      });
  box.rows.push_back(framed(FitToWidth(button_line, inner)));
  box.rows.push_back(std::string(utf8 ? "└" : "+") + Repeat(horizontal, inner + 2) + (utf8 ? "┘" : "+"));

  box.button_row = box.top + box.height - 2;
  int col = box.left + 2 + (inner - ButtonsWidth(faces)) / 2;
  for (const std::string& face : faces) {
    box.buttons.push_back({col, face});
    col += DisplayWidth(face) + kButtonGap;
  }
  return box;
}

}  // namespace corvane::console
