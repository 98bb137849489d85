// The Latin letter of a key by where it sits on the keyboard.
//
// On a keyboard set to a layout without Latin letters (Cyrillic, Greek,
// ...) the key that reads R in a Latin layout gives another letter: the
// boxes' hot letters are found by the key's position as well, so that they
// work whatever the layout.
#ifndef CORVANE_GRAPHICAL_KEY_POSITION_H_
#define CORVANE_GRAPHICAL_KEY_POSITION_H_

#include <X11/Xlib.h>

namespace corvane::graphical {

// The lower-case Latin letter of the key with that code: from the first
// layout of the keyboard's that has a Latin letter on it, else from where
// the letter sits on a standard PC keyboard; 0 for a key of no letter.
char LatinLetterAt(Display* display, unsigned keycode);

// The standard PC keyboard's letter at that key code (the X server's codes
// for its keys); 0 for a key of no letter.
char PcKeyboardLetterAt(unsigned keycode);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_KEY_POSITION_H_
