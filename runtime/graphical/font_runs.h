// Text in as many fonts as it needs: split into runs of characters, each
// drawn with the current font where it has them and otherwise with an
// installed font that does, as fontconfig finds it. A character that no
// installed font has is left to the current font's missing-glyph box.
#ifndef CORVANE_GRAPHICAL_FONT_RUNS_H_
#define CORVANE_GRAPHICAL_FONT_RUNS_H_

#include <string_view>

namespace corvane::graphical {

// The width in pixels of UTF-8 text at the current font and size (fl_font).
double TextWidth(std::string_view text);

// Draws the text from x on the baseline; the current font is kept.
void DrawText(std::string_view text, int x, int baseline);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_FONT_RUNS_H_
