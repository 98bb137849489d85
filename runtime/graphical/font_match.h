// The installed font fontconfig finds for a pattern.
#ifndef CORVANE_GRAPHICAL_FONT_MATCH_H_
#define CORVANE_GRAPHICAL_FONT_MATCH_H_

#include <fontconfig/fontconfig.h>

namespace corvane::graphical {

// The best match for `pattern`, which it takes and destroys; nullptr when
// there is none. The caller destroys the match.
FcPattern* MatchFont(FcPattern* pattern);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_FONT_MATCH_H_
