// Text as a window shows it: UTF-8 made UTF-16 for the system's W calls.
#ifndef CORVANE_GRAPHICAL_WINDOWS_SHOWN_TEXT_H_
#define CORVANE_GRAPHICAL_WINDOWS_SHOWN_TEXT_H_

#include <string>
#include <string_view>

namespace corvane::graphical {

enum class LineBreaks { kKept, kReplaced };

// A byte that begins no valid UTF-8 sequence becomes U+FFFD, and so does
// every control character (C0, DEL, C1) but, where kept, the "\n" that
// separates lines: nothing from outside moves, rings or hides anything.
std::wstring ShownText(std::string_view utf8, LineBreaks line_breaks);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_WINDOWS_SHOWN_TEXT_H_
