// The one rule by which the system breaks a line of text that is too wide:
// the memo functions, the terminal's alert and the message boxes all keep it.
//
// A line wider than the width breaks at the last blank that keeps it within
// the width (a blank right after the width still lets the line before it
// stand), and the blanks at the break are dropped. A word longer than the
// width is cut into pieces of at most the width. Lines break between
// elements only (text_elements.h): never inside a character, never between
// a letter and its accents. Only an element wider than the whole width
// makes a line wider: it stands alone, whole.
//
// The width is in whatever unit `width_of` measures an element in:
// characters, terminal cells or pixels of a font. Texts in which every
// element measures 1 break the same, ASCII or not.
#ifndef CORVANE_RUNTIME_CONSOLE_LINE_BREAK_H_
#define CORVANE_RUNTIME_CONSOLE_LINE_BREAK_H_

#include <functional>
#include <string_view>
#include <vector>

namespace corvane::console {

using ElementWidth = std::function<double(std::string_view element)>;

enum class Breaks { kAtBlanks, kAnywhere };

// The pieces of `line` (which holds no line feed), in order; an empty line
// is one empty piece. With kAnywhere the line is cut at the width alone and
// keeps its blanks.
std::vector<std::string_view> BreakLine(std::string_view line, double width, const ElementWidth& width_of,
                                        Breaks breaks = Breaks::kAtBlanks);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_LINE_BREAK_H_
