// What a window manager reads to treat a message box as the console's
// dialog: transient for the console window, so that it stays above it and
// a click on the console never hides it; of the dialog type and modal; and
// offered neither maximise nor minimise, its size being fixed.
#ifndef CORVANE_GRAPHICAL_DIALOG_HINTS_H_
#define CORVANE_GRAPHICAL_DIALOG_HINTS_H_

#include <X11/Xlib.h>

namespace corvane::graphical {

// `owner` 0: a box without a console window, transient for nothing.
void MarkAsDialog(Display* display, Window box, Window owner);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_DIALOG_HINTS_H_
