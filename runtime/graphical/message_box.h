// The modal message box: the text beside its icon and a row of buttons.
//
// A click on a button, Space on the focused one, or the button's hot letter
// (with Alt or without; on a layout without Latin letters, the key where the
// letter sits) answers with it; Enter answers with the focused
// button, which is the first (the default) until Tab or an arrow key moves
// the focus. Esc and the window manager's close button give the set's
// dismiss answer, and do nothing in a set without one.
//
// The box never leaves the screen: its text wraps to what the screen's
// width leaves, and a text taller than the screen leaves scrolls, by the
// scroll bar, the wheel, Page Up, Page Down, Home and End.
#ifndef CORVANE_GRAPHICAL_MESSAGE_BOX_H_
#define CORVANE_GRAPHICAL_MESSAGE_BOX_H_

#include <string>

#include "display_thread.h"

namespace corvane::graphical {

// Shows the box centred on the desktop and waits for the answer; 0 when the
// display was lost or a stop signal came first. "\n" separates the text's lines.
int RunMessageBox(DisplayThread* display, const std::string& text, const std::string& title, int buttons, int style);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_MESSAGE_BOX_H_
