#include "console/capabilities.h"

namespace corvane::console {

std::string Capabilities::MoveTo(int row, int col) const {
  if (move_pattern.empty()) return "";
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// The VT sequences the terminal knows how to carry out (vt_commands.h). The
// cursor's place is asked of the console directly, never with a query.
Capabilities Capabilities::ForTerminal(int) {
  Capabilities caps;
  caps.enter_alternate = "\x1b[?1049h";
  caps.leave_alternate = "\x1b[?1049l";
  caps.clear_all = "\x1b[H\x1b[2J";
  caps.clear_to_eol = "\x1b[K";
  caps.beep = "\a";
  caps.hide_cursor = "\x1b[?25l";
  caps.show_cursor = "\x1b[?25h";
  caps.reverse = "\x1b[7m";
  caps.reset_attributes = "\x1b[0m";
  caps.box_colours = "\x1b[37m\x1b[44m";
  caps.move_pattern = "\x1b[%i%p1%d;%p2%dH";
  caps.unicode_text = true;
  return caps;
}

}  // namespace corvane::console
