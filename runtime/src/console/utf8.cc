// UTF-8 decoded one character at a time.
#include "console/utf8.h"

namespace corvane::console {
namespace {

// Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative
// numbers.
unsigned char Byte(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Character CharacterAt(std::string_view text, std::size_t at) {
  const unsigned char lead = Byte(text, at);
  // The answer for every malformed case: one byte long, so a caller stepping by length always
  // moves on.
  const Character stray{1, lead, false};
  if (lead < 0x80) return {1, lead, true};
  std::size_t length = 0;
  char32_t code = 0;
  unsigned char low = 0x80;  // the range the second byte must lie in
  unsigned char high = 0xBF;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return stray;
  }
  // A sequence cut off by the end of the text makes its lead byte stray.
  if (text.size() - at < length) return stray;
  const unsigned char second = Byte(text, at + 1);
  if (second < low || second > high) return stray;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = Byte(text, at + k);
    if (!IsContinuation(next)) return stray;
    // Each further byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  return {length, code, true};
}

bool IsControl(const Character& character) {
  const char32_t code = character.code;
  // The valid test matters: a stray byte 0x85 has a code in the C1 range but is no control.
  return character.valid && (code < 0x20 || (code >= 0x7F && code <= 0x9F));
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += CharacterAt(text, at).length) ++count;
  return count;
}

std::size_t CharactersLength(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  // Stops at whichever ends first: for a two-byte letter followed by "!", a count of 1 gives 2 and
  // a count of 5 gives 3.
  for (; at < text.size() && count > 0; --count) at += CharacterAt(text, at).length;
  return at;
}

}  // namespace corvane::console
