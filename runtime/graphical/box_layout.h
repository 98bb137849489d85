// Where the message box puts its parts, in pixels: the icon at the top
// left, the text beside it, the buttons in a row centred at the bottom.
// Whoever drives the box from outside finds its buttons from these.
#ifndef CORVANE_GRAPHICAL_BOX_LAYOUT_H_
#define CORVANE_GRAPHICAL_BOX_LAYOUT_H_

namespace corvane::graphical::box_layout {

inline constexpr int kMargin = 12;
inline constexpr int kIconSize = 32;
inline constexpr int kTextLeft = kMargin + kIconSize + kMargin;
inline constexpr int kTextMaxWidth = 560;
inline constexpr int kTextFontSize = 14;
inline constexpr int kButtonWidth = 80;
inline constexpr int kButtonHeight = 26;
inline constexpr int kButtonGap = 8;
inline constexpr int kMinWidth = 240;

inline constexpr int ButtonRowWidth(int count) { return count * kButtonWidth + (count - 1) * kButtonGap; }

// The left edge of the index-th button (from 0) of count in a box this wide.
inline constexpr int ButtonLeft(int box_width, int count, int index) {
  return (box_width - ButtonRowWidth(count)) / 2 + index * (kButtonWidth + kButtonGap);
}

inline constexpr int ButtonTop(int box_height) { return box_height - kMargin - kButtonHeight; }

}  // namespace corvane::graphical::box_layout

#endif  // CORVANE_GRAPHICAL_BOX_LAYOUT_H_
