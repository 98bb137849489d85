// Lines broken at blanks, between elements.
#include "console/line_break.h"

#include "console/text_elements.h"

namespace corvane::console {
namespace {

// A blank that forms a longer element with the bytes after it, such as an accent, counts as text
// and is kept.
bool StartsWithBlank(std::string_view text) {
  return !text.empty() && text.front() == ' ' && ElementLength(text, 0) == 1;
}

}  // namespace

// The pieces are views into the bytes of `line`, which must outlive them.
std::vector<std::string_view> BreakLine(std::string_view line, double width, const ElementWidth& width_of,
                                        Breaks breaks) {
  const bool at_blanks = breaks == Breaks::kAtBlanks;
  std::vector<std::string_view> pieces;
  if (line.empty()) pieces.emplace_back();
  while (!line.empty()) {
    // The longest start within the width (one element at least), and the
    // last blank that begins within the width.
    std::size_t fit_end = 0;
    std::size_t blank = std::string_view::npos;
    double used = 0;
    // The loop runs one element past the width, so that a blank just after it is seen: "abc def"
    // at width 3 notes the blank at 3 and breaks into "abc" and "def".
    for (std::size_t at = 0; at < line.size() && used <= width;) {
      const std::size_t length = ElementLength(line, at);
      const std::string_view element = line.substr(at, length);
      if (element == " ") blank = at;
      used += width_of(element);
      at += length;
      // The first element is taken even when too wide; otherwise the cut could be 0 and the outer
      // loop would never end.
      if (used <= width || fit_end == 0) fit_end = at;
    }
    if (used <= width) {
      pieces.push_back(line);
      break;
    }
    std::size_t cut = fit_end;
    // A blank at offset 0 is no break, as cutting there would remove nothing from the line.
    if (at_blanks && blank != std::string_view::npos && blank > 0) cut = blank;
    std::string_view piece = line.substr(0, cut);
    line.remove_prefix(cut);
    if (at_blanks) {
      while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
      while (StartsWithBlank(line)) line.remove_prefix(1);
    }
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace corvane::console
