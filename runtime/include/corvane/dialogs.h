// Modal dialogs: the text-mode alert and the message boxes.
//
// ALERT shows a dialog on the terminal and returns the chosen label's
// number from 1, or 0 when it is left without a choice; ";" separates the
// text's lines. With no terminal it writes its text to standard error and
// returns 0 at once. CONFIRMBOX and MSGBOX show a message box and return the
// code of the button chosen, or kNone when nobody could choose: there is no
// window system, or the display was lost before an answer came.
#ifndef CORVANE_DIALOGS_H_
#define CORVANE_DIALOGS_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

// Button sets of a message box.
namespace buttons {
inline constexpr int kOk = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kAbortRetryIgnore = 2;
inline constexpr int kYesNo = 4;
inline constexpr int kRetryCancel = 5;
}  // namespace buttons

// Icons, the low part of a message box's style.
namespace icon {
inline constexpr int kStop = 16;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;
inline constexpr int kMask = 0xF0;
}  // namespace icon

// Answer codes: the button chosen.
namespace answer {
inline constexpr int kNone = 0;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kAbort = 3;
inline constexpr int kRetry = 4;
inline constexpr int kIgnore = 5;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
}  // namespace answer

CORVANE_EXPORT Value ALERT(const Value& text, const Value& labels);
CORVANE_EXPORT Value CONFIRMBOX(const Value& owner, const Value& text, const Value& title, const Value& buttons,
                                const Value& style);
CORVANE_EXPORT Value MSGBOX(const Value& text, const Value& title = {});

}  // namespace corvane

#endif  // CORVANE_DIALOGS_H_
