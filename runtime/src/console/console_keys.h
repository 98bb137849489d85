// The Windows console's key events as the keys the alert knows.
//
// A pure function, no I/O: the console reads its input records, this decides
// which key one stands for. The numbers are the console's virtual-key codes.
// A key's release, and a modifier or lock key pressed alone, are no key at
// all; Tab with Shift is Shift-Tab, as `ESC [ Z` is on a terminal. A printable
// character from the ASCII range is a DecodedKey::kChar (a label's hot key);
// any other key is kOther, which changes nothing.
#ifndef CORVANE_RUNTIME_CONSOLE_CONSOLE_KEYS_H_
#define CORVANE_RUNTIME_CONSOLE_CONSOLE_KEYS_H_

#include <cstdint>
#include <optional>

#include "console/input_decoder.h"

namespace corvane::console {

struct ConsoleKeyEvent {
  bool pressed = true;
  std::uint16_t virtual_key = 0;
  char16_t character = 0;  // the UTF-16 unit the key types, 0 for none
  bool shift = false;
};

std::optional<DecodedKey> KeyFromConsoleEvent(const ConsoleKeyEvent& event);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_CONSOLE_KEYS_H_
