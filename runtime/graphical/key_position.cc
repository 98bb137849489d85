// The Latin letter of a key by where it sits on the keyboard.
#include "key_position.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <string_view>

namespace corvane::graphical {
namespace {

char LatinLetter(KeySym keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<char>('a' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<char>('a' + (keysym - XK_A));
  return 0;
}

}  // namespace

char PcKeyboardLetterAt(unsigned keycode) {
  // The three rows of letters, each from its first key's code on.
  struct Row {
    unsigned first;
    std::string_view letters;
  };
  constexpr Row kRows[] = {{24, "qwertyuiop"}, {38, "asdfghjkl"}, {52, "zxcvbnm"}};
  for (const Row& row : kRows) {
    if (keycode >= row.first && keycode < row.first + row.letters.size()) return row.letters[keycode - row.first];
  }
  return 0;
}

char LatinLetterAt(Display* display, unsigned keycode) {
  constexpr int kLayouts = 4;
  if (keycode <= 255) {
    for (int layout = 0; layout < kLayouts; ++layout) {
      const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), layout, 0);
      if (const char letter = LatinLetter(keysym)) return letter;
    }
  }
  return PcKeyboardLetterAt(keycode);
}

}  // namespace corvane::graphical
