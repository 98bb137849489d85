/*
 * Mirrors a terminal's screen in a row-by-row vector, where a cell holds the bytes of one
 * character or nothing. Feed sends printable bytes to Print, which calls LineFeed when a wrap is
 * due; LineFeed scrolls through ScrollUp on the bottom row. last_cell_ is an index into the cells,
 * so the methods that shift or rebuild them reset it to -1.
 */
#include "console/screen_buffer.h"

#include <algorithm>
#include <cstddef>

namespace corvane::console {
namespace {

constexpr int kTabStop = 8;

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) == 0x80; }

std::size_t CellCount(int rows, int cols) { return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols); }

}  // namespace

ScreenBuffer::ScreenBuffer(int rows, int cols, bool newline_returns)
    : rows_(std::max(rows, 1)),
      cols_(std::max(cols, 1)),
      newline_returns_(newline_returns),
      cells_(CellCount(rows_, cols_)) {}

std::string& ScreenBuffer::Cell(int row, int col) { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }

const std::string& ScreenBuffer::Cell(int row, int col) const {
  return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

void ScreenBuffer::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    // `é` (0xC3 0xA9) prints 0xC3, then 0xA9 joins the same cell and the cursor stays put. After a
    // control byte or a cursor move, last_cell_ is -1 and such bytes are dropped.
    if (IsContinuationByte(byte)) {
      if (last_cell_ >= 0) cells_[static_cast<std::size_t>(last_cell_)] += byte;
      continue;
    }
    last_cell_ = -1;
    switch (byte) {
      case '\r':
        col_ = 0;
        wrap_pending_ = false;
        break;
      case '\n':
        LineFeed();
        if (newline_returns_) col_ = 0;
        break;
      case '\b':
        col_ = std::max(col_ - 1, 0);
        wrap_pending_ = false;
        break;
      case '\t':
        // Column 3 goes to 8; in 80 columns, 75 would go to 80 and is held at 79.
        col_ = std::min((col_ / kTabStop + 1) * kTabStop, cols_ - 1);
        wrap_pending_ = false;
        break;
      default:
        if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f) {
          Print(byte);
        }
        break;
    }
  }
}

void ScreenBuffer::Print(char byte) {
  // Wrapping this late lets a line that exactly fills the width, followed by `\n`, go down one
  // row, not two.
  if (wrap_pending_) {
    col_ = 0;
    LineFeed();
  }
  Cell(row_, col_) = std::string(1, byte);
  last_cell_ = row_ * cols_ + col_;
  if (col_ == cols_ - 1) {
    wrap_pending_ = true;
  } else {
    ++col_;
  }
}

void ScreenBuffer::LineFeed() {
  wrap_pending_ = false;
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  // ScrollUp lifts the cursor with the content, but a line feed must leave it on the bottom row.
  const int saved_row = row_;
  ScrollUp(1);
  row_ = saved_row;
}

void ScreenBuffer::MoveTo(int row, int col) {
  row_ = std::clamp(row, 0, rows_ - 1);
  col_ = std::clamp(col, 0, cols_ - 1);
  wrap_pending_ = false;
  last_cell_ = -1;
}

void ScreenBuffer::ScrollUp(int lines) {
  const int shift = std::clamp(lines, 0, rows_);
  const auto dropped = static_cast<std::ptrdiff_t>(CellCount(shift, cols_));
  std::move(cells_.begin() + dropped, cells_.end(), cells_.begin());
  // These cells still hold old or moved-from strings.
  std::fill(cells_.end() - dropped, cells_.end(), std::string());
  row_ = std::max(row_ - shift, 0);
  last_cell_ = -1;
}

void ScreenBuffer::Resize(int rows, int cols) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  if (rows == rows_ && cols == cols_) return;
  // With the cursor on row 20 and a new height of 10, 20 - 9 = 11 rows go and the cursor lands on
  // row 9.
  const int dropped_rows = std::max(row_ - (rows - 1), 0);
  std::vector<std::string> cells(CellCount(rows, cols));
  for (int r = 0; r < rows && r + dropped_rows < rows_; ++r) {
    for (int c = 0; c < cols && c < cols_; ++c) {
      cells[static_cast<std::size_t>(r * cols + c)] = std::move(Cell(r + dropped_rows, c));
    }
  }
  cells_ = std::move(cells);
  rows_ = rows;
  cols_ = cols;
  row_ -= dropped_rows;
  col_ = std::min(col_, cols_ - 1);
  wrap_pending_ = false;
  last_cell_ = -1;
}

std::string ScreenBuffer::Line(int row) const {
  std::string text;
  if (row < 0 || row >= rows_) return text;
  for (int c = 0; c < cols_; ++c) {
    const std::string& cell = Cell(row, c);
    text += cell.empty() ? std::string(" ") : cell;
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace corvane::console
