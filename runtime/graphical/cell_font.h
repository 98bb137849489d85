// The face and size that draw one character per cell of the console grid.
#ifndef CORVANE_GRAPHICAL_CELL_FONT_H_
#define CORVANE_GRAPHICAL_CELL_FONT_H_

#include <FL/Enumerations.H>

#include <string>

namespace corvane::graphical {

struct CellFont {
  Fl_Font face;
  Fl_Fontsize size;
};

// The named face where it is installed, otherwise the toolkit's monospaced
// one; the largest size up to the cell's height in pixels whose characters
// are no wider than the cell. Needs the display open.
CellFont ChooseCellFont(const std::string& name, int cell_width, int cell_height);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_CELL_FONT_H_
