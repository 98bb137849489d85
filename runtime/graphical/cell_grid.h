// What the console window shows: a grid of character cells and the cursor.
//
// Text is written at the cursor; "\n" ends the line, "\r" goes back to its
// start, "\b" one cell back, a tab to the next multiple of eight; other
// control characters show nothing and a byte that begins no UTF-8 sequence
// shows as "?". A line that reaches the last column goes on in the next
// row, and the grid scrolls up by a row when the cursor leaves the last one.
#ifndef CORVANE_GRAPHICAL_CELL_GRID_H_
#define CORVANE_GRAPHICAL_CELL_GRID_H_

#include <string>
#include <string_view>
#include <vector>

namespace corvane::graphical {

class CellGrid {
 public:
  CellGrid(int rows, int columns);

  void Write(std::string_view text);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Row by row, one character (its UTF-8 bytes) a cell; " " for an empty one.
  const std::vector<std::string>& cells() const { return cells_; }

 private:
  std::size_t Index(int row, int column) const { return static_cast<std::size_t>(row * columns_ + column); }
  void Put(std::string_view character);
  void NewLine();

  int rows_;
  int columns_;
  std::vector<std::string> cells_;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_CELL_GRID_H_
