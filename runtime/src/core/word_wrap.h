// The one word wrap that MLCOUNT and MEMOLINE share.
//
// Widths and columns count characters, code points of UTF-8 text (a stray
// byte is one character). Line breaks in the text ("\n" or "\r\n") end a
// line; tabs expand to the next multiple of the tab size. With word wrap, a
// line breaks by the system's one rule (console/line_break.h): at the last
// blank that keeps it within the width, a word longer than the width cut,
// never inside a character or between a letter and its accents. No line is
// longer than the width but one made of a letter with more accents than the
// width has characters. Without word wrap, lines are cut at the width. An
// empty text has no lines.
#ifndef CORVANE_RUNTIME_WORD_WRAP_H_
#define CORVANE_RUNTIME_WORD_WRAP_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr std::size_t kDefaultTabSize = 4;

std::vector<std::string> WrapLines(std::string_view text, std::size_t width, std::size_t tab_size, bool word_wrap);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_WORD_WRAP_H_
