/*
 * Decodes terminal bytes without keeping any: the caller holds the buffer, removes `length` bytes
 * after each key and, on nullopt, calls again with more. DecodeKey settles single bytes and SS3
 * itself and hands CSI to DecodeCsi, which picks the key by the final byte or, for `~`, by the
 * number. FindCursorReport stands apart and searches the buffer for a reply.
 */
#include "console/input_decoder.h"

namespace corvane::console {
namespace {

constexpr char kEsc = '\x1b';

bool IsParameter(char c) { return c >= 0x30 && c <= 0x3f; }
bool IsIntermediate(char c) { return c >= 0x20 && c <= 0x2f; }
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7e; }

// Letters shared by the CSI and SS3 forms.
Key FromFinalLetter(char final) {
  switch (final) {
    case 'A':
      return Key::kUp;
    case 'B':
      return Key::kDown;
    case 'C':
      return Key::kRight;
    case 'D':
      return Key::kLeft;
    case 'H':
      return Key::kHome;
    case 'F':
      return Key::kEnd;
    case 'Z':
      return Key::kBackTab;
    default:
      return Key::kOther;
  }
}

// `ESC [ 1 ~` and `ESC [ 7 ~` are Home, `4` and `8` End (vt220, rxvt).
Key FromTildeNumber(std::string_view parameters) {
  int number = 0;
  for (char c : parameters) {
    // Testing before the multiplication holds number to 10009 at most, however many digits come. A
    // `;` ends the loop too, so `1;5` gives 1.
    if (c < '0' || c > '9' || number > 1000) break;
    number = number * 10 + (c - '0');
  }
  if (number == 1 || number == 7) return Key::kHome;
  if (number == 4 || number == 8) return Key::kEnd;
  return Key::kOther;
}

// Walks over parameters, then intermediates, to the final byte: `ESC [ 1 ; 5 C` has parameters
// `1;5`, ends at `C` and gives kRight with length 6.
std::optional<DecodedKey> DecodeCsi(std::string_view bytes, bool more_may_follow) {
  std::size_t i = 2;
  while (i < bytes.size() && IsParameter(bytes[i])) ++i;
  const std::size_t parameters_end = i;
  while (i < bytes.size() && IsIntermediate(bytes[i])) ++i;
  if (i == bytes.size()) {
    if (more_may_follow) return std::nullopt;
    return DecodedKey{Key::kOther, 0, i};
  }
  // The byte that broke the sequence is not consumed; the next call starts with it.
  if (!IsFinal(bytes[i])) return DecodedKey{Key::kOther, 0, i};
  const char final = bytes[i];
  const Key key = final == '~' ? FromTildeNumber(bytes.substr(2, parameters_end - 2)) : FromFinalLetter(final);
  return DecodedKey{key, 0, i + 1};
}

}  // namespace

std::optional<DecodedKey> DecodeKey(std::string_view bytes, bool more_may_follow) {
  const char first = bytes.front();
  if (first != kEsc) {
    if (first == '\r' || first == '\n') return DecodedKey{Key::kEnter, 0, 1};
    if (first == '\t') return DecodedKey{Key::kTab, 0, 1};
    // Unsigned, so that bytes from 0x80 up do not compare as control bytes where char is signed. A
    // two-byte UTF-8 character comes out as two kChar keys.
    const auto byte = static_cast<unsigned char>(first);
    if (byte < 0x20 || byte == 0x7f) return DecodedKey{Key::kOther, 0, 1};
    return DecodedKey{Key::kChar, first, 1};
  }
  if (bytes.size() == 1) {
    if (more_may_follow) return std::nullopt;
    return DecodedKey{Key::kEscape, 0, 1};
  }
  if (bytes[1] == '[') return DecodeCsi(bytes, more_may_follow);
  if (bytes[1] == 'O') {
    if (bytes.size() == 2) {
      if (more_may_follow) return std::nullopt;
      return DecodedKey{Key::kOther, 0, 2};
    }
    return DecodedKey{FromFinalLetter(bytes[2]), 0, 3};
  }
  // ESC and then an unrelated byte: the Esc key, quickly followed by more.
  return DecodedKey{Key::kEscape, 0, 1};
}

std::optional<CursorReport> FindCursorReport(std::string_view bytes) {
  for (std::size_t start = bytes.find(kEsc); start != std::string_view::npos; start = bytes.find(kEsc, start + 1)) {
    std::size_t i = start + 1;
    if (i >= bytes.size() || bytes[i] != '[') continue;
    int numbers[2] = {0, 0};
    bool ok = true;
    for (int n = 0; n < 2 && ok; ++n) {
      // `++i` steps over `[` on the first pass and over `;` on the second.
      const std::size_t digits_start = ++i;
      // Bounded so that a stray run of digits cannot overflow.
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && numbers[n] < 100000) {
        numbers[n] = numbers[n] * 10 + (bytes[i] - '0');
        ++i;
      }
      const char expected = n == 0 ? ';' : 'R';
      ok = i > digits_start && i < bytes.size() && bytes[i] == expected;
    }
    // Reports count from 1: `ESC [ 5 ; 12 R` at offset 0 gives row 4, col 11, end 7.
    if (ok && numbers[0] >= 1 && numbers[1] >= 1) {
      return CursorReport{numbers[0] - 1, numbers[1] - 1, i + 1};
    }
  }
  return std::nullopt;
}

}  // namespace corvane::console
