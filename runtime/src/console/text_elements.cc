// Elements and their cells, from the table of the characters.
#include "console/text_elements.h"

#include <algorithm>
#include <iterator>

#include "console/utf8.h"

namespace corvane::console {
namespace {

enum Kind { kZeroWidthMark, kSpacingMark, kWide };

struct Range {
  char32_t first;
  char32_t last;
  Kind kind;
};

// Must be sorted by first code point without overlaps, since KindOf searches it by halves.
constexpr Range kRanges[] = {
#include "console/character_table.inc"
};

// The kind of a code point the table lists, or nullptr for one cell alone.
const Kind* KindOf(const Character& character) {
  // A stray byte has no kind, even where its value equals a listed code point.
  if (!character.valid || character.code < kRanges[0].first) return nullptr;
  // Finds the first range that starts past the code; the one before it is the sole candidate. With
  // ranges 10-20 and 30-40, code 25 finds 30-40, steps back to 10-20 and fails against its last,
  // 20.
  const auto* range = std::upper_bound(std::begin(kRanges), std::end(kRanges), character.code,
                                       [](char32_t code, const Range& r) { return code < r.first; });
  if (range == std::begin(kRanges)) return nullptr;
  --range;
  return character.code <= range->last ? &range->kind : nullptr;
}

bool IsMark(const Character& character) {
  const Kind* kind = KindOf(character);
  return kind != nullptr && *kind != kWide;
}

int Cells(const Character& character) {
  const Kind* kind = KindOf(character);
  if (kind == nullptr) return 1;
  return *kind == kWide ? 2 : *kind == kSpacingMark ? 1 : 0;
}

}  // namespace

std::size_t ElementLength(std::string_view text, std::size_t at) {
  const Character base = CharacterAt(text, at);
  std::size_t end = at + base.length;
  // A control or stray byte stands alone, even with a mark right behind it.
  if (!base.valid || IsControl(base)) return base.length;
  while (end < text.size()) {
    const Character next = CharacterAt(text, end);
    // A mark at `at` itself was taken as the base, so text that starts with a mark still yields an
    // element.
    if (!IsMark(next)) break;
    end += next.length;
  }
  return end - at;
}

int DisplayWidth(std::string_view text) {
  int cells = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Character character = CharacterAt(text, at);
    cells += Cells(character);
    at += character.length;
  }
  return cells;
}

std::string FitToWidth(std::string_view text, int width) {
  int cells = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = ElementLength(text, end);
    cells += DisplayWidth(text.substr(end, length));
    // The element that would overrun is left out whole, so the result can be narrower than asked:
    // two wide characters in width 3 count 2, then 4, and one is kept.
    if (cells > width) break;
    end += length;
  }
  return std::string(text.substr(0, end));
}

}  // namespace corvane::console
