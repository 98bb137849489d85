// The message box's icon.
#include "box_icon.h"

#include <FL/fl_draw.H>

namespace corvane::graphical {

void BoxIcon::draw() {
  const char* mark = "i";
  Fl_Color mark_color = FL_WHITE;
  switch (icon_) {
    case Icon::kStop:
      fl_color(FL_RED);
      fl_pie(x(), y(), w(), h(), 0, 360);
      mark = "X";
      break;
    case Icon::kExclamation:
      fl_color(FL_YELLOW);
      fl_polygon(x() + w() / 2, y(), x() + w(), y() + h(), x(), y() + h());
      mark = "!";
      mark_color = FL_BLACK;
      break;
    case Icon::kInformation:
      fl_color(FL_BLUE);
      fl_pie(x(), y(), w(), h(), 0, 360);
      break;
  }
  fl_color(mark_color);
  fl_font(FL_HELVETICA_BOLD, h() * 5 / 8);
  fl_draw(mark, x(), y() + h() / 8, w(), h(), FL_ALIGN_CENTER, nullptr, 0);
}

}  // namespace corvane::graphical
