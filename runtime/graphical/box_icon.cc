// The message box's icon.
#include "box_icon.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane::graphical {
namespace {

// Paints the icon by sampling: draw spreads 16 points over each pixel, ColourAt tests each against
// the shapes in unit coordinates, and the averaged pixels go to FLTK as one image. Channels are
// doubles so that sums, up to 16 * 255, keep their full value until the mean is rounded.
struct Colour {
  double red;
  double green;
  double blue;
};

constexpr Colour kRed{255, 0, 0};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};

// Shapes in the icon's own square, 0 to 1 across and down.
struct Point {
  double x;
  double y;
};

bool InDisc(Point p, Point centre, double radius) { return std::hypot(p.x - centre.x, p.y - centre.y) <= radius; }

// Within half `width` of the segment from a to b.
bool InBar(Point p, Point a, Point b, double width) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // How far along the segment the point nearest p lies, 0 at a and 1 at b; a and b must differ.
  // Clamping gives the bar round ends that reach half a width further: the "!" stroke ends at 0.66
  // + 0.06 = 0.72, just above its dot, which starts at 0.73.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= width / 2;
}

bool InTriangle(Point p, Point a, Point b, Point c) {
  auto side = [](Point from, Point to, Point q) {
    return (to.x - from.x) * (q.y - from.y) - (to.y - from.y) * (q.x - from.x);
  };
  const double ab = side(a, b, p);
  const double bc = side(b, c, p);
  const double ca = side(c, a, p);
  // Inside means on the same side of all three edges. Accepting either sign makes the corners'
  // winding irrelevant, and a zero counts as inside.
  return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// The colour of one point of the icon, or nullptr off its shape.
const Colour* ColourAt(Icon icon, Point p) {
  constexpr Point kCentre{0.5, 0.5};
  switch (icon) {
    case Icon::kStop:
      // The outer shape is tested first, so a mark can never show beyond it.
      if (!InDisc(p, kCentre, 0.5)) return nullptr;
      return InBar(p, {0.32, 0.32}, {0.68, 0.68}, 0.13) || InBar(p, {0.68, 0.32}, {0.32, 0.68}, 0.13) ? &kWhite : &kRed;
    case Icon::kExclamation:
      if (!InTriangle(p, {0.5, 0.02}, {0.98, 0.95}, {0.02, 0.95})) return nullptr;
      return InBar(p, {0.5, 0.36}, {0.5, 0.66}, 0.12) || InDisc(p, {0.5, 0.8}, 0.07) ? &kBlack : &kYellow;
    case Icon::kInformation:
      if (!InDisc(p, kCentre, 0.5)) return nullptr;
      return InBar(p, {0.5, 0.44}, {0.5, 0.76}, 0.13) || InDisc(p, {0.5, 0.27}, 0.08) ? &kWhite : &kBlue;
  }
  return nullptr;
}

}  // namespace

void BoxIcon::draw() {
  const int size = w();
  // Sample positions are divided by size, so an empty widget must stop here.
  if (size <= 0) return;
  uchar r = 0;
  uchar g = 0;
  uchar b = 0;
  Fl::get_color(FL_BACKGROUND_COLOR, r, g, b);
  const Colour background{static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)};
  // Each pixel is the mean of a grid of samples across it: edges blend
  // into the background and into each other.
  constexpr int kSamples = 4;
  std::vector<uchar> pixels(static_cast<std::size_t>(size * size * 3));
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      Colour sum{0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel, never on its border.
          const Point p{(column + (sx + 0.5) / kSamples) / size, (row + (sy + 0.5) / kSamples) / size};
          const Colour* colour = ColourAt(icon_, p);
          const Colour& c = colour != nullptr ? *colour : background;
          sum = {sum.red + c.red, sum.green + c.green, sum.blue + c.blue};
        }
      }
      constexpr double kCount = kSamples * kSamples;
      uchar* pixel = &pixels[static_cast<std::size_t>((row * size + column) * 3)];
      // Half red, half a background of 192 gives (8 * 255 + 8 * 192) / 16 = 223.5, stored as 224.
      pixel[0] = static_cast<uchar>(std::lround(sum.red / kCount));
      pixel[1] = static_cast<uchar>(std::lround(sum.green / kCount));
      pixel[2] = static_cast<uchar>(std::lround(sum.blue / kCount));
    }
  }
  // The 3 is the bytes per pixel; rows follow each other without padding.
  fl_draw_image(pixels.data(), x(), y(), size, size, 3);
}

}  // namespace corvane::graphical
