// The names a window manager, a dock or a task bar reads from a window.
//
// The title goes into the legacy title properties as Latin-1 where it fits
// it and as compound text where it does not (the toolkit would write its
// UTF-8 bytes there), and into the newer ones as UTF-8; the class goes into
// both halves of the class property as given (the toolkit would capitalise
// one of them).
#ifndef CORVANE_GRAPHICAL_WINDOW_NAMES_H_
#define CORVANE_GRAPHICAL_WINDOW_NAMES_H_

#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

#include <string>

namespace corvane::graphical {

// The atoms the names use, asked for in one round trip; after that the X
// library answers them from its cache.
void AskForNameAtoms(Display* display);

void NameWindow(Display* display, Window window, const std::string& title, const std::string& window_class);

// For a shown window of the toolkit: its label as the title, the toolkit's
// default class as its class.
void NameShownWindow(Fl_Window* window);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_WINDOW_NAMES_H_
