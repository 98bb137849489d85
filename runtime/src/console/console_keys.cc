#include "console/console_keys.h"

namespace corvane::console {
namespace {

// The console's virtual-key codes the alert has a use for.
constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkReturn = 0x0D;
constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkEnd = 0x23;
constexpr std::uint16_t kVkHome = 0x24;
constexpr std::uint16_t kVkLeft = 0x25;
constexpr std::uint16_t kVkUp = 0x26;
constexpr std::uint16_t kVkRight = 0x27;
constexpr std::uint16_t kVkDown = 0x28;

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
  switch (event.virtual_key) {
    case kVkTab:
      key.key = event.shift ? Key::kBackTab : Key::kTab;
      return key;
    case kVkReturn:
      key.key = Key::kEnter;
      return key;
    case kVkEscape:
      key.key = Key::kEscape;
      return key;
    case kVkEnd:
      key.key = Key::kEnd;
      return key;
    case kVkHome:
      key.key = Key::kHome;
      return key;
    case kVkLeft:
      key.key = Key::kLeft;
      return key;
    case kVkUp:
      key.key = Key::kUp;
      return key;
    case kVkRight:
      key.key = Key::kRight;
      return key;
    case kVkDown:
      key.key = Key::kDown;
      return key;
    default:
      break;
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
