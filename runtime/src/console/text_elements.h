// What a terminal shows as one: a character with the marks that follow it.
//
// Marks are the combining accents and signs, the zero-width format
// characters (joiners, direction marks) and the vowels and finals of
// conjoining Hangul. A mark belongs to the character before it unless that
// is a control or a stray byte (utf8.h); text is cut and broken between
// elements only, so no accent is ever parted from its letter.
//
// The cells an element takes come from the system's own table of the
// characters (scripts/make-character-table), never from the locale, which
// a job started by cron does not have: 2 for a wide or fullwidth character
// (CJK ideographs, kana, Hangul syllables, fullwidth forms, emoji), 0 for a
// mark but the spacing ones (vowel signs of Indic scripts), 1 for everything
// else, a stray byte included.
#ifndef CORVANE_RUNTIME_CONSOLE_TEXT_ELEMENTS_H_
#define CORVANE_RUNTIME_CONSOLE_TEXT_ELEMENTS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::console {

// The bytes of the element that starts at byte `at` (before the end of `text`).
std::size_t ElementLength(std::string_view text, std::size_t at);

// The number of cells `text` takes.
int DisplayWidth(std::string_view text);
// The longest start of `text` within `width` cells, ended between elements.
std::string FitToWidth(std::string_view text, int width);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_TEXT_ELEMENTS_H_
