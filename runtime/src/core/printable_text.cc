// Control characters and malformed UTF-8 written as \xNN.
#include "core/printable_text.h"

#include <cstddef>

#include "console/utf8.h"

namespace corvane {
namespace {

void AppendEscaped(unsigned char byte, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *out += "\\x";
  *out += kHex[byte >> 4];
  *out += kHex[byte & 0x0F];
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const console::Character character = console::CharacterAt(text, i);
    if (character.valid && !console::IsControl(character)) {
      out.append(text, i, character.length);
    } else {
      // Byte by byte: a C1 control comes out as \xC2\x9B.
      for (std::size_t k = 0; k < character.length; ++k) AppendEscaped(static_cast<unsigned char>(text[i + k]), &out);
    }
    i += character.length;
  }
  return out;
}

}  // namespace corvane
