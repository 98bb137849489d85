// The one word wrap that MLCOUNT and MEMOLINE share.
//
// Line breaks in the text ("\n" or "\r\n") end a line; tabs expand to the
// next multiple of the tab size. With word wrap, a line breaks at the last
// blank that keeps it within the width, and the blanks at the break are
// dropped; a word longer than the width is cut at the width. No line is
// ever longer than the width. An empty text has no lines.
#ifndef CORVANE_RUNTIME_WORD_WRAP_H_
#define CORVANE_RUNTIME_WORD_WRAP_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr std::size_t kDefaultTabSize = 4;

std::vector<std::string> WrapLines(std::string_view text, std::size_t width, std::size_t tab_size,
                                   bool word_wrap);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_WORD_WRAP_H_
