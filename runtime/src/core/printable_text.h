// Text from outside the program made safe to show on a terminal or to write
// into a log that someone will read on one.
//
// Paths, file names, the system's messages and field contents can hold any
// byte. Shown as they are, an escape sequence among them colours the screen,
// moves the cursor or sets the terminal's title, and a line feed breaks a
// dialog's frame. Every C0 control character (line feed and tab among them),
// DEL, the C1 controls U+0080 to U+009F and every byte that is not part of
// valid UTF-8 is written as \xNN instead, two upper-case hex digits per byte:
// ESC becomes \x1B, U+009B (C2 9B in UTF-8) becomes \xC2\x9B. Everything else
// is left as it is, backslashes too, so that Windows paths read as paths.
// The result holds no control character, so escaping it again changes
// nothing.
#ifndef CORVANE_RUNTIME_PRINTABLE_TEXT_H_
#define CORVANE_RUNTIME_PRINTABLE_TEXT_H_

#include <string>
#include <string_view>

namespace corvane {

std::string PrintableText(std::string_view text);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_PRINTABLE_TEXT_H_
