// Where the message box puts its parts, in pixels: the icon at the top
// left, the text beside it, the buttons in a row centred at the bottom.
// Every size grows with the screen's resolution (display.h); whoever drives
// the box from outside finds its buttons from these.
#ifndef CORVANE_GRAPHICAL_BOX_LAYOUT_H_
#define CORVANE_GRAPHICAL_BOX_LAYOUT_H_

namespace corvane::graphical {

struct BoxLayout {
  explicit constexpr BoxLayout(double factor) : scale(factor) {}

  constexpr int Scaled(int pixels) const { return static_cast<int>(pixels * scale + 0.5); }

  double scale;
  int margin = Scaled(12);
  int icon_size = Scaled(32);
  int text_left = margin + icon_size + margin;
  int text_max_width = Scaled(560);
  int text_font_size = Scaled(14);
  int button_width = Scaled(80);
  int button_height = Scaled(26);
  int button_gap = Scaled(8);
  int min_width = Scaled(240);
  // What the box leaves free of the screen on each side.
  int screen_margin = Scaled(8);

  constexpr int ButtonRowWidth(int count) const { return count * button_width + (count - 1) * button_gap; }

  // The left edge of the index-th button (from 0) of count in a box this wide.
  constexpr int ButtonLeft(int box_width, int count, int index) const {
    return (box_width - ButtonRowWidth(count)) / 2 + index * (button_width + button_gap);
  }

  constexpr int ButtonTop(int box_height) const { return box_height - margin - button_height; }
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_BOX_LAYOUT_H_
