// The VT sequences the Windows console is written with, read back into what
// they ask for, so that a console that does not take VT sequences can carry
// them out through its own API.
//
// Pure functions, no I/O. Only the sequences the console itself writes are
// known: cursor position `ESC [ r ; c H`, clear `ESC [ 2 J`, clear to the end
// of the line `ESC [ K`, attributes `ESC [ ... m`, cursor shown and hidden
// `ESC [ ? 25 h/l`, the alternate screen `ESC [ ? 1049 h/l`. Any other escape
// sequence is read and dropped; everything else is text, control characters
// (line ends, the bell) included, for the console to write as it does.
#ifndef CORVANE_RUNTIME_CONSOLE_VT_COMMANDS_H_
#define CORVANE_RUNTIME_CONSOLE_VT_COMMANDS_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane::console {

struct VtCommand {
  enum class Kind {
    kText,
    kMoveTo,
    kClearScreen,
    kClearToLineEnd,
    kAttributes,
    kShowCursor,
    kHideCursor,
    kEnterAlternate,
    kLeaveAlternate,
  };
  Kind kind = Kind::kText;
  std::string_view text;        // kText: a part of the bytes read
  int row = 0;                  // kMoveTo, 0-based
  int col = 0;                  // kMoveTo, 0-based
  std::vector<int> parameters;  // kAttributes; none means 0, back to normal
};

std::vector<VtCommand> ReadVtCommands(std::string_view bytes);

// The console's character attributes (foreground in bits 0-3, background in
// bits 4-7: blue 1, green 2, red 4, bright 8) after the attribute sequence's
// `parameters` act on `current`; `normal` is what 0 and the "default colour"
// parameters go back to. Reverse video swaps foreground and background.
std::uint16_t ConsoleAttributes(std::uint16_t current, std::uint16_t normal, const std::vector<int>& parameters);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_VT_COMMANDS_H_
