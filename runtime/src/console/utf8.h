// The characters of a UTF-8 text.
//
// A character is the code point of one well-formed sequence; overlong forms,
// surrogates and values past U+10FFFF are not well formed. A byte that is
// not part of a well-formed sequence is a character of its own, never joined
// to its neighbours: a name cut in the middle of a character, or written in
// a legacy code page, still counts, cuts and shows byte by byte.
#ifndef CORVANE_RUNTIME_CONSOLE_UTF8_H_
#define CORVANE_RUNTIME_CONSOLE_UTF8_H_

#include <cstddef>
#include <string_view>

namespace corvane::console {

struct Character {
  std::size_t length = 1;  // in bytes
  char32_t code = 0;       // the code point; for a stray byte, the byte
  bool valid = false;      // false for a byte that is not part of a well-formed sequence
};

// The character that starts at byte `at` (before the end of `text`).
Character CharacterAt(std::string_view text, std::size_t at);
// C0 controls, DEL and the C1 controls.
bool IsControl(const Character& character);

std::size_t CharacterCount(std::string_view text);
// The bytes the first `count` characters of `text` take (all of it when it has fewer).
std::size_t CharactersLength(std::string_view text, std::size_t count);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_UTF8_H_
