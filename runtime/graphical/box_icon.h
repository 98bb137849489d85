// The message box's icon: a red disc with a white cross for stop, a yellow
// triangle with a black "!" for exclamation, a blue disc with a white "i"
// for information. Drawn anti-aliased, each mark centred on its shape, at
// any size.
#ifndef CORVANE_GRAPHICAL_BOX_ICON_H_
#define CORVANE_GRAPHICAL_BOX_ICON_H_

#include <FL/Fl_Widget.H>

#include "button_sets.h"

namespace corvane::graphical {

class BoxIcon final : public Fl_Widget {
 public:
  BoxIcon(int x, int y, int size, Icon icon) : Fl_Widget(x, y, size, size), icon_(icon) {}

 protected:
  void draw() override;

 private:
  Icon icon_;
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_BOX_ICON_H_
