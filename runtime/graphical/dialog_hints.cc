// The message box's hints to the window manager.
#include "dialog_hints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace corvane::graphical {
namespace {

// The Motif hints, as window managers read them: which functions to offer.
constexpr long kMotifFunctions = 1L << 0;  // flags: the functions field holds
constexpr long kMotifMove = 1L << 2;
constexpr long kMotifClose = 1L << 5;

}  // namespace

void MarkAsDialog(Display* display, Window box, Window owner) {
  if (owner != 0) XSetTransientForHint(display, box, owner);
  Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(display, box, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dialog), 1);
  Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
  XChangeProperty(display, box, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&modal), 1);
  // Moved and closed, never resized, maximised or minimised.
  long motif[5] = {kMotifFunctions, kMotifMove | kMotifClose, 0, 0, 0};
  const Atom motif_hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, box, motif_hints, motif_hints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif),
                  5);
}

}  // namespace corvane::graphical
