// Lines of text broken by the rule the memo functions and the terminal's
// alert keep, for a window system that measures text in pixels of its font.
//
// A line wider than the width breaks at the last blank that keeps it within
// the width (a blank right after the width still lets the line before it
// stand), the blanks at the break dropped; a word longer than the width is
// cut into pieces. Lines break between what shows as one character only: a
// character of UTF-8 text with the accents and other marks that follow it
// (a byte that is not part of a well-formed sequence stands alone). Only one
// such character wider than the whole width makes a line wider.
#ifndef CORVANE_LINE_BREAK_H_
#define CORVANE_LINE_BREAK_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/export.h"

namespace corvane {

// The pieces of `line` (which holds no line feed), in order; an empty line
// is one empty piece. `width_of` measures one character with its marks.
CORVANE_EXPORT std::vector<std::string> BreakLine(std::string_view line, double width,
                                                  const std::function<double(std::string_view)>& width_of);

}  // namespace corvane

#endif  // CORVANE_LINE_BREAK_H_
