// What a console window request may ask for: larger grids and cells than
// these are not a console the program asked for.
#ifndef CORVANE_GRAPHICAL_PLAUSIBLE_REQUEST_H_
#define CORVANE_GRAPHICAL_PLAUSIBLE_REQUEST_H_

#include "corvane/window_system.h"

namespace corvane::graphical {

inline bool PlausibleRequest(const ConsoleWindowRequest& request) {
  constexpr int kMaxCells = 1000;
  constexpr int kMaxCellPixels = 256;
  return request.rows > 0 && request.rows <= kMaxCells && request.columns > 0 && request.columns <= kMaxCells &&
         request.cell_width > 0 && request.cell_width <= kMaxCellPixels && request.cell_height > 0 &&
         request.cell_height <= kMaxCellPixels;
}

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_PLAUSIBLE_REQUEST_H_
