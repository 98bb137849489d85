// The modal alert on the process's terminal.
//
// The form follows what the terminal can do:
//  - alternate screen (terminfo smcup and cup): the program's output is
//    repainted from the screen buffer on the alternate screen with the box
//    centred over it; leaving gives back the main screen exactly as it was;
//  - below the cursor (cup and el, no smcup): the box is drawn under the
//    output, scrolling it up if needed (the buffer scrolls with it), and its
//    rows are repainted from the buffer afterwards;
//  - a numbered one-line prompt read in the terminal's own line editing
//    (no cup, `dumb` or unknown terminals).
// Keys typed before the box appeared are dropped, so they cannot choose. On
// the alternate screen a new window size repaints and centres the box again.
// Afterwards the cursor is where it was (as the buffer tracks it), visible
// only if it was before, and the terminal's settings are the original ones.
// When the terminal is lost while waiting, or a stop came, the alert ends at
// once with 0.
#ifndef CORVANE_RUNTIME_CONSOLE_ALERT_H_
#define CORVANE_RUNTIME_CONSOLE_ALERT_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/capabilities.h"
#include "console/screen_buffer.h"
#include "console/terminal.h"

namespace corvane::console {

enum class AlertStyle { kAlternateScreen, kBelowCursor, kLinePrompt };

AlertStyle ChooseAlertStyle(const Capabilities& caps);

// The 1-based label chosen; 0 for Esc, when the terminal is lost
// (terminal.lost() then tells) or when a stop came.
int RunAlert(Terminal& terminal, ScreenBuffer& screen, bool cursor_visible, std::string_view text,
             const std::vector<std::string>& labels);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_ALERT_H_
