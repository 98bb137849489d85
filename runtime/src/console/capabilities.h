// What the terminal named by $TERM can do, read once from terminfo.
//
// Only the few strings the console writes are kept, already expanded and
// without terminfo padding (`$<5>`), so that nothing else in the console
// includes <term.h>, whose macros (`lines`, `columns`, `tone`, ...) clash with
// ordinary names. An unknown, missing or `dumb` $TERM gives empty strings;
// callers read an empty string as "the terminal cannot do this" and fall back
// to plain text. On Windows the strings are VT sequences, which the terminal
// carries out itself through the console API.
#ifndef CORVANE_RUNTIME_CONSOLE_CAPABILITIES_H_
#define CORVANE_RUNTIME_CONSOLE_CAPABILITIES_H_

#include <string>

namespace corvane::console {

struct Capabilities {
  std::string enter_alternate;   // smcup: switch to the alternate screen
  std::string leave_alternate;   // rmcup: back to the untouched main screen
  std::string clear_all;         // clear
  std::string clear_to_eol;      // el
  std::string beep;              // bel
  std::string hide_cursor;       // civis
  std::string show_cursor;       // cnorm
  std::string reverse;           // rev
  std::string reset_attributes;  // sgr0
  std::string box_colours;       // white on blue, when the terminal has colours
  std::string query_cursor;      // u7: asks for the cursor position (ESC[6n)
  std::string move_pattern;      // cup, unexpanded; use MoveTo()
  // Whether text reaches the screen as UTF-8 does (box lines ┌─┐ rather
  // than +-|): the locale's character set on POSIX; always on Windows, where
  // the console is written in UTF-16.
  bool unicode_text = false;

  // The bytes that put the cursor on 0-based `row`, `col`; empty without cup.
  std::string MoveTo(int row, int col) const;
  bool can_move() const { return !move_pattern.empty(); }

  // Reads the entry of $TERM for the terminal on `fd`. The Windows console's
  // are fixed (`fd` is -1 there).
  static Capabilities ForTerminal(int fd);
};

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_CAPABILITIES_H_
