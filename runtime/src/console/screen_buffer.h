// What the program has written to its terminal, cell by cell.
//
// The console feeds it the very bytes it sends to the terminal, and the buffer
// moves its cursor the way the terminal does: printable characters advance
// (a UTF-8 character takes one cell), `\r` goes to column 0, `\n` goes down a
// row (and to column 0 as well when the terminal's output turns `\n` into
// `\r\n`), `\b` goes left, `\t` to the next multiple of 8, other control bytes
// (the bell among them) leave the screen alone. Writing in the last column
// leaves the cursor there and wraps before the next character, as terminals
// with automatic margins do; a line feed on the last row scrolls everything
// up. So Row()/Col() answer from memory, without asking the terminal, and the
// alert can repaint the program's output on the alternate screen.
#ifndef CORVANE_RUNTIME_CONSOLE_SCREEN_BUFFER_H_
#define CORVANE_RUNTIME_CONSOLE_SCREEN_BUFFER_H_

#include <string>
#include <string_view>
#include <vector>

namespace corvane::console {

class ScreenBuffer {
 public:
  // `newline_returns`: the terminal's output processing maps `\n` to `\r\n`.
  ScreenBuffer(int rows, int cols, bool newline_returns);

  void Feed(std::string_view bytes);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int row() const { return row_; }  // 0-based
  int col() const { return col_; }  // 0-based

  // Moves the cursor, clamped to the screen.
  void MoveTo(int row, int col);
  // Scrolls the content up by `lines`, the cursor with it (not above row 0),
  // as the terminal does when text is written below its last row.
  void ScrollUp(int lines);
  // A new terminal size (the same size changes nothing). The cursor's row
  // stays on screen: when the screen gets shorter, rows are dropped from the
  // top.
  void Resize(int rows, int cols);

  // The text of `row`, trailing blanks removed.
  std::string Line(int row) const;

 private:
  std::string& Cell(int row, int col);
  const std::string& Cell(int row, int col) const;
  void Print(char byte);
  void LineFeed();

  int rows_;
  int cols_;
  bool newline_returns_;
  int row_ = 0;
  int col_ = 0;
  bool wrap_pending_ = false;
  // Where the last character went, so that UTF-8 continuation bytes join it.
  int last_cell_ = -1;
  std::vector<std::string> cells_;  // rows_ * cols_, "" is blank
};

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_SCREEN_BUFFER_H_
