// The console window's cells.
#include "cell_grid.h"

namespace corvane::graphical {
namespace {

// Turns a stream of bytes into one character per cell. Write takes one control character or UTF-8
// sequence at a time, Put stores it and advances, and NewLine scrolls when needed. Both leave the
// cursor inside the grid, so Put can index without a check; this needs at least one row and one
// column.
constexpr int kTabWidth = 8;

// The byte length of the UTF-8 sequence that begins with this byte, or 0
// for a byte that cannot begin one.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, and bytes above F4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool AllContinuations(std::string_view bytes) {
  for (char byte : bytes) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) return false;
  }
  return true;
}

}  // namespace

CellGrid::CellGrid(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns), " ") {}

void CellGrid::Write(std::string_view text) {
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
        // Always writes at least one space: from column 5 it fills 5 to 7. A wrap to column 0 also
        // ends the loop.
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
}

void CellGrid::Put(std::string_view character) {
  cells_[Index(row_, column_)] = std::string(character);
  if (++column_ == columns_) NewLine();
}

void CellGrid::NewLine() {
  column_ = 0;
  if (++row_ < rows_) return;
  row_ = rows_ - 1;
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  cells_.resize(static_cast<std::size_t>(rows_ * columns_), " ");
}

}  // namespace corvane::graphical
