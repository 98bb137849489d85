// The font that draws one character per cell of the console grid.
#ifndef CORVANE_GRAPHICAL_CELL_FONT_H_
#define CORVANE_GRAPHICAL_CELL_FONT_H_

#include <X11/Xft/Xft.h>

#include <string>

namespace corvane::graphical {

// The named family where it is installed, otherwise the monospaced one; the
// largest size up to the cell's height in pixels whose characters are no
// wider than the cell. nullptr when no font opens at all.
XftFont* OpenCellFont(Display* display, int screen, const std::string& name, int cell_width, int cell_height);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_CELL_FONT_H_
