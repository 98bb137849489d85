// Turns the bytes read from a terminal into keys and cursor reports.
//
// Pure functions, no I/O: the terminal reads, these decide what the bytes
// mean. Arrow, Home/End and Shift-Tab keys are accepted in the CSI (`ESC [`)
// and SS3 (`ESC O`) forms terminals send, modifiers ignored. A lone ESC cannot
// be told from the start of a sequence until no more bytes come for a short
// while: DecodeKey() then says "wait" (nullopt) unless told that the wait is
// over.
#ifndef CORVANE_RUNTIME_CONSOLE_INPUT_DECODER_H_
#define CORVANE_RUNTIME_CONSOLE_INPUT_DECODER_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace corvane::console {

enum class Key {
  kChar,  // an ordinary byte, in DecodedKey::byte
  kEnter,
  kEscape,
  kTab,
  kBackTab,
  kLeft,
  kRight,
  kUp,
  kDown,
  kHome,
  kEnd,
  kOther,  // a control byte or a sequence the console has no use for
};

struct DecodedKey {
  Key key = Key::kOther;
  char byte = 0;           // for Key::kChar
  std::size_t length = 0;  // bytes consumed from the front of the input
};

// The key at the front of `bytes` (not empty). nullopt means "these bytes may
// be the start of a longer sequence: read more"; it is only answered while
// `more_may_follow` is true.
std::optional<DecodedKey> DecodeKey(std::string_view bytes, bool more_may_follow);

// A cursor position report `ESC [ row ; col R` somewhere in `bytes`.
struct CursorReport {
  int row = 0;          // 0-based
  int col = 0;          // 0-based
  std::size_t end = 0;  // offset just past the report
};
std::optional<CursorReport> FindCursorReport(std::string_view bytes);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_INPUT_DECODER_H_
