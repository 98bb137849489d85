// The text console: what the runtime's screen functions and ALERT use when
// the process runs on a terminal.
//
// It exists only when standard input and standard output are both terminals;
// then it writes to and reads from the process's terminal (/dev/tty) and keeps
// a buffer of everything written, from which Row()/Col() answer without
// asking the terminal. When it opens, it asks the terminal once where the
// cursor is (when the terminal can tell; keys typed before the answer are read
// away with it), and again at every alert.
// The destructor, and also SIGINT, SIGTERM, SIGHUP, SIGQUIT and exit(), put
// the terminal back as it was: its settings, the main screen, the cursor
// visible (the first three are the runtime's own where it names a stop
// descriptor; Alert() then returns 0 as soon as one came). Once the terminal
// is lost (end of input or an error, as when the terminal has been closed),
// terminal_lost() says so and Alert() returns 0 at once, so that a caller
// asking again and again can stop. A hangup still ends the process (SIGHUP,
// unless the process ignores it); end of input at the line prompt (Ctrl-D)
// also counts as a lost terminal.
// Without a terminal there is no console: what the alert would show is then
// the caller's to write to standard error. One text console at a time.
#ifndef CORVANE_RUNTIME_CONSOLE_TEXT_CONSOLE_H_
#define CORVANE_RUNTIME_CONSOLE_TEXT_CONSOLE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_buffer.h"
#include "console/terminal.h"

namespace corvane::console {

class TextConsole {
 public:
  // The process's terminal when standard input and standard output are both
  // terminals; nullptr otherwise.
  static std::unique_ptr<TextConsole> OpenProcessTerminal();
  virtual ~TextConsole();
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  // Program output, as bytes for the terminal; "\r\n" breaks lines. Standard
  // output is flushed first, so that both reach the screen in order.
  void Write(std::string_view bytes);
  int Row() const { return screen_.row(); }  // 0-based, as tracked
  int Col() const { return screen_.col(); }
  // Moves the cursor (clamped to the screen). Without terminfo cup only the
  // tracked position moves.
  void SetPos(int row, int col);
  // 0 hides the cursor, anything else shows it.
  void SetCursor(int shape);
  // The terminal's bell when it has one. Pitch and length are not the
  // terminal's to choose, and nothing waits for the length.
  void Tone(double hertz, double duration);
  // Modal dialog: text lines separated by ';', one button per label. Left,
  // Right, Up, Down, Tab and Shift-Tab move, Enter chooses, the first letter
  // of a label chooses it (first match, case-insensitive), Esc leaves: 0.
  // Returns the 1-based label number; 0 also when the terminal is lost.
  int Alert(std::string_view text, const std::vector<std::string>& labels);
  bool terminal_lost() const { return terminal_->lost(); }

  const ScreenBuffer& screen() const { return screen_; }

 private:
  explicit TextConsole(std::unique_ptr<Terminal> terminal);

  std::unique_ptr<Terminal> terminal_;
  ScreenBuffer screen_;
  bool cursor_visible_ = true;
};

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_TEXT_CONSOLE_H_
