// Where the alert's box goes and what each of its rows says.
//
// Pure layout, no terminal: given the screen size, the text (lines separated
// by ';') and the button labels, the box is centred on the screen, one text
// line per row, centred, then a blank row and the buttons. A line wider than
// the screen is word-wrapped over several rows (a word longer than the width
// is cut into pieces); a text taller than the screen ends in a row "...",
// so that the buttons always show; labels too wide are shortened. Widths
// are terminal cells (console/text_elements.h): a wide character takes two,
// an accent none. Rows are drawn with UTF-8 box characters or, for other
// character sets, with `+-|`.
#ifndef CORVANE_RUNTIME_CONSOLE_ALERT_BOX_H_
#define CORVANE_RUNTIME_CONSOLE_ALERT_BOX_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/text_elements.h"

namespace corvane::console {

// The alert's text split at ';'.
std::vector<std::string> SplitAlertText(std::string_view text);

struct ButtonPlace {
  int col = 0;       // screen column of the button's first cell
  std::string face;  // what is drawn there: the label with a blank each side
};

struct AlertBox {
  int top = 0;  // screen position and size, in cells
  int left = 0;
  int height = 0;
  int width = 0;
  std::vector<std::string> rows;  // `height` rows of `width` cells
  int button_row = 0;             // screen row of the buttons
  std::vector<ButtonPlace> buttons;
};

AlertBox LayoutAlertBox(std::string_view text, const std::vector<std::string>& labels, int screen_rows, int screen_cols,
                        bool utf8);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_ALERT_BOX_H_
