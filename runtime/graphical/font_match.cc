// The installed font fontconfig finds for a pattern.
#include "font_match.h"

namespace corvane::graphical {

FcPattern* MatchFont(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

}  // namespace corvane::graphical
