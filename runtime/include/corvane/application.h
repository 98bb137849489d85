// The application: its type, its window, the desktop and the two console
// window classes.
//
// The application type is decided once when the run starts: 3 for the
// graphical console window (asked for with CORVANE_CONSOLE=graphical, on a
// display that opens), 2 for a text console (standard input and output are
// a terminal), 0 for none. The root console ROOTCRT and the graphical
// console window QDWCRT answer New with a window, which Create makes exist.
#ifndef CORVANE_APPLICATION_H_
#define CORVANE_APPLICATION_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

namespace apptype {
inline constexpr int kNoConsole = 0;
inline constexpr int kOtherTextConsole = 1;  // a text console too; this runtime never reports it
inline constexpr int kTextConsole = 2;
inline constexpr int kGraphicalConsole = 3;
}  // namespace apptype

CORVANE_EXPORT Value APPTYPE();

// With a window, makes it the application window and returns the one
// before; without, returns it. NIL when there is none.
CORVANE_EXPORT Value SETAPPWINDOW();
CORVANE_EXPORT Value SETAPPWINDOW(const Value& window);
// The desktop; it answers currentSize with {width, height} in pixels.
CORVANE_EXPORT Value APPDESKTOP();
// The class objects of the root console and of the graphical console window.
CORVANE_EXPORT Value ROOTCRT();
CORVANE_EXPORT Value QDWCRT();

}  // namespace corvane

#endif  // CORVANE_APPLICATION_H_
