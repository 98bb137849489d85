// Word wrap of texts into lines of a width.
#include "word_wrap.h"

namespace corvane {
namespace {

// The column is the size of the output so far, in bytes, so with a tab size of 4 "ab\t" gains two
// blanks and "abcd\t" gains four. A tab size of 0 keeps the tab as it is, which also avoids a
// division by zero.
std::string ExpandTabs(std::string_view line, std::size_t tab_size) {
  std::string expanded;
  for (char c : line) {
    if (c == '\t' && tab_size > 0) {
      expanded.append(tab_size - expanded.size() % tab_size, ' ');
    } else {
      expanded += c;
    }
  }
  return expanded;
}

// Needs a width above 0, which WrapLines ensures: with 0 a cut could leave the rest as long as
// before and the loop would not end.
void WrapParagraph(std::string_view rest, std::size_t width, bool word_wrap,
                   std::vector<std::string>* lines) {
  if (rest.empty()) {
    lines->emplace_back();
    return;
  }
  while (!rest.empty()) {
    if (rest.size() <= width) {
      lines->emplace_back(rest);
      return;
    }
    std::size_t cut = width;
    std::size_t resume = width;
    if (word_wrap) {
      // A blank right after the width still lets the first width characters stand.
      const std::size_t blank = rest.substr(0, width + 1).find_last_of(' ');
      // A blank at position 0 is no use as a break, since the line before it would be empty; the
      // text is then cut at the width.
      if (blank != std::string_view::npos && blank > 0) {
        cut = blank;
        resume = blank;
      }
    }
    std::string_view line = rest.substr(0, cut);
    while (!line.empty() && line.back() == ' ' && word_wrap) line.remove_suffix(1);
    lines->emplace_back(line);
    rest.remove_prefix(resume);
    if (word_wrap) {
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
  }
}

}  // namespace

std::vector<std::string> WrapLines(std::string_view text, std::size_t width, std::size_t tab_size,
                                   bool word_wrap) {
  std::vector<std::string> lines;
  if (text.empty() || width == 0) return lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view paragraph = text.substr(0, end);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(ExpandTabs(paragraph, tab_size), width, word_wrap, &lines);
    // Without a line break left, end + 1 would wrap round to 0 and remove nothing. A break at the
    // very end of the text adds no empty line: "a\n" gives one line, "a\n\n" two.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace corvane
