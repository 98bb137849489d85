// Where the console window's corner goes, in whole pixels.
#ifndef CORVANE_GRAPHICAL_CORNER_PIXEL_H_
#define CORVANE_GRAPHICAL_CORNER_PIXEL_H_

#include <algorithm>
#include <cmath>

namespace corvane::graphical {

// A coordinate of the window's corner as the program computed it (a half,
// or off the desktop): rounded down, and kept within what a window system
// can take.
inline int CornerPixel(double coordinate) {
  constexpr double kLimit = 30000;
  if (!std::isfinite(coordinate)) return 0;
  return static_cast<int>(std::clamp(std::floor(coordinate), -kLimit, kLimit));
}

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_CORNER_PIXEL_H_
