// The names a window manager, a dock or a task bar reads from a window.
//
// The toolkit writes the title's UTF-8 bytes into the legacy title
// properties, which are Latin-1, and a class of its own where a class is
// asked for with a capital it adds. These are put right once the window
// exists: the legacy titles as Latin-1 where the title fits it and as
// compound text where it does not, and the class as given, in both halves.
#ifndef CORVANE_GRAPHICAL_WINDOW_NAMES_H_
#define CORVANE_GRAPHICAL_WINDOW_NAMES_H_

#include <FL/Fl_Window.H>

namespace corvane::graphical {

// For a shown window: its label as the title, the toolkit's default class as its class.
void NameShownWindow(Fl_Window* window);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_WINDOW_NAMES_H_
