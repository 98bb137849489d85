// What a message box asks of the system: the button set and the style, as
// CONFIRMBOX takes them, are the system's own message box flags.
#ifndef CORVANE_GRAPHICAL_WINDOWS_BOX_FLAGS_H_
#define CORVANE_GRAPHICAL_WINDOWS_BOX_FLAGS_H_

namespace corvane::graphical {

// The button set in the type bits (a set other than 0, 1, 2, 4 and 5 shows
// the OK box, as on every system); the style's icon, default button,
// modality and other flags passed as given. Two of the style's bits are not
// the program's to set: the type bits (the button set chooses the buttons)
// and the service notification, which would show the box on another
// desktop than the program's.
unsigned MessageBoxFlags(int button_set, int style);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_WINDOWS_BOX_FLAGS_H_
