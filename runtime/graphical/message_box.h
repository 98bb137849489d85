// The modal message box: the text beside its icon and a row of buttons.
//
// A click on a button, or Space on the focused one, answers with it; Enter
// answers with the focused button, which is the first (the default) until
// Tab or an arrow key moves the focus. Esc and the window manager's close
// button give the set's dismiss answer, and do nothing in a set without one.
#ifndef CORVANE_GRAPHICAL_MESSAGE_BOX_H_
#define CORVANE_GRAPHICAL_MESSAGE_BOX_H_

#include <string>

namespace corvane::graphical {

// Shows the box centred on the desktop and waits for the answer; 0 when the
// display was lost or a stop signal came first. "\n" separates the text's lines.
int RunMessageBox(const std::string& text, const std::string& title, int buttons, int style);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_MESSAGE_BOX_H_
