// Word wrap of texts into lines of a width, counted in characters.
#include "core/word_wrap.h"

#include "console/line_break.h"
#include "console/utf8.h"

namespace corvane {
namespace {

// Columns count characters, not bytes: with a tab size of 4, a tab after one two-byte letter
// stands at column 1 and becomes three blanks.
std::string ExpandTabs(std::string_view line, std::size_t tab_size) {
  std::string expanded;
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = console::CharacterAt(line, at).length;
    // A tab size of 0 would divide by zero below; tabs are then copied as they are.
    if (line[at] == '\t' && tab_size > 0) {
      const std::size_t blanks = tab_size - column % tab_size;
      expanded.append(blanks, ' ');
      column += blanks;
    } else {
      expanded.append(line, at, length);
      ++column;
    }
    at += length;
  }
  return expanded;
}

double Characters(std::string_view element) { return static_cast<double>(console::CharacterCount(element)); }

}  // namespace

std::vector<std::string> WrapLines(std::string_view text, std::size_t width, std::size_t tab_size, bool word_wrap) {
  std::vector<std::string> lines;
  if (text.empty() || width == 0) return lines;
  const auto breaks = word_wrap ? console::Breaks::kAtBlanks : console::Breaks::kAnywhere;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view paragraph = text.substr(0, end);
    // Drops one "\r", whether a "\n" follows it or the text ends there.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    const std::string expanded = ExpandTabs(paragraph, tab_size);
    for (std::string_view piece : console::BreakLine(expanded, static_cast<double>(width), Characters, breaks)) {
      lines.emplace_back(piece);
    }
    // A text that ends in "\n" leaves this loop by its condition instead, so the final break adds
    // no empty line: "a\n" is one paragraph.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace corvane
