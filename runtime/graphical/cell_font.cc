// The console grid's font.
#include "cell_font.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <strings.h>

namespace corvane::graphical {
namespace {

// The toolkit's font table names every face by a style letter (a blank for
// the regular one) and the family.
Fl_Font InstalledFace(const std::string& family) {
  static int faces = Fl::set_fonts(nullptr);
  for (int i = 0; i < faces; ++i) {
    const char* raw = Fl::get_font(static_cast<Fl_Font>(i));
    if (raw != nullptr && raw[0] == ' ' && ::strcasecmp(raw + 1, family.c_str()) == 0) return static_cast<Fl_Font>(i);
  }
  return FL_COURIER;
}

}  // namespace

CellFont ChooseCellFont(const std::string& name, int cell_width, int cell_height) {
  const Fl_Font face = name.empty() ? FL_COURIER : InstalledFace(name);
  Fl_Fontsize size = cell_height;
  // Measuring needs a drawing context; the toolkit makes one on the root window.
  for (; size > 4; --size) {
    fl_font(face, size);
    if (fl_width("M") <= cell_width) break;
  }
  return {face, size};
}

}  // namespace corvane::graphical
