#include "console/console_keys.h"

namespace corvane::console {
namespace {

// The console's virtual-key codes the alert has a use for, and their keys
// (Tab is Back-Tab with Shift held).
constexpr std::uint16_t kVkTab = 0x09;
struct NamedKey {
  std::uint16_t virtual_key;
  Key key;
};
constexpr NamedKey kNamedKeys[] = {
    {kVkTab, Key::kTab}, {0x0D, Key::kEnter}, {0x1B, Key::kEscape}, {0x23, Key::kEnd},  {0x24, Key::kHome},
    {0x25, Key::kLeft},  {0x26, Key::kUp},    {0x27, Key::kRight},  {0x28, Key::kDown},
};

// Shift, Ctrl, Alt (and their left and right forms), the Windows keys and
// the lock keys: held with another key, never one themselves.
bool IsModifierOrLock(std::uint16_t virtual_key) {
  switch (virtual_key) {
    case 0x10:  // Shift
    case 0x11:  // Ctrl
    case 0x12:  // Alt
    case 0x14:  // Caps Lock
    case 0x5B:  // left Windows key
    case 0x5C:  // right Windows key
    case 0x90:  // Num Lock
    case 0x91:  // Scroll Lock
      return true;
    default:
      return virtual_key >= 0xA0 && virtual_key <= 0xA5;  // left and right Shift, Ctrl, Alt
  }
}

}  // namespace

std::optional<DecodedKey> KeyFromConsoleEvent(const ConsoleKeyEvent& event) {
  if (!event.pressed || IsModifierOrLock(event.virtual_key)) return std::nullopt;
  DecodedKey key;
  key.length = 1;
  for (const NamedKey& named : kNamedKeys) {
    if (named.virtual_key != event.virtual_key) continue;
    key.key = named.virtual_key == kVkTab && event.shift ? Key::kBackTab : named.key;
    return key;
  }
  if (event.character >= u' ' && event.character < 0x7F) {
    key.key = Key::kChar;
    key.byte = static_cast<char>(event.character);
    return key;
  }
  key.key = Key::kOther;
  return key;
}

}  // namespace corvane::console
