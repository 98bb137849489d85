// The console grid's font.
#include "cell_font.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "font_match.h"

namespace corvane::graphical {
namespace {

// Chooses the console's font in two steps: settle on a family that is really installed, then
// shrink it until a character fits the cell.
constexpr char kMonospace[] = "monospace";

// The family itself where fontconfig has it, not a stand-in it finds.
std::string InstalledFamily(const std::string& name) {
  if (name.empty()) return kMonospace;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPattern* match = MatchFont(pattern);
  FcChar8* family = nullptr;
  // Fontconfig normally answers with its nearest substitute, so a match alone proves nothing; the
  // family name must agree too, ignoring case. The name belongs to the match, so it is compared
  // before the match is destroyed.
  const bool installed = match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                         ::strcasecmp(reinterpret_cast<const char*>(family), name.c_str()) == 0;
  if (match != nullptr) FcPatternDestroy(match);
  return installed ? name : kMonospace;
}

XftFont* OpenFont(Display* display, int screen, const std::string& family, int pixels) {
  return XftFontOpen(display, screen, XFT_FAMILY, XftTypeString, family.c_str(), XFT_PIXEL_SIZE, XftTypeDouble,
                     static_cast<double>(pixels), nullptr);
}

}  // namespace

XftFont* OpenCellFont(Display* display, int screen, const std::string& name, int cell_width, int cell_height) {
  const std::string family = InstalledFamily(name);
  constexpr int kSmallest = 4;
  for (int pixels = cell_height; pixels > kSmallest; --pixels) {
    XftFont* font = OpenFont(display, screen, family, pixels);
    if (font == nullptr) continue;
    XGlyphInfo extents{};
    // The advance of "M" stands for the whole font, which holds for a monospaced one. If it is 10
    // pixels in an 8-pixel cell, the font is closed and the next smaller size tried.
    XftTextExtentsUtf8(display, font, reinterpret_cast<const FcChar8*>("M"), 1, &extents);
    if (extents.xOff <= cell_width) return font;
    XftFontClose(display, font);
  }
  // The last resort is not measured, so it may be wider than a very narrow cell.
  return OpenFont(display, screen, family, kSmallest);
}

}  // namespace corvane::graphical
