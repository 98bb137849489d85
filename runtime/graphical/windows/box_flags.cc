// What a message box asks of the system.
#include "box_flags.h"

#include <windows.h>

#include "corvane/dialogs.h"

namespace corvane::graphical {
namespace {

// The runtime's button sets are the system's box types.
static_assert(buttons::kOk == MB_OK && buttons::kOkCancel == MB_OKCANCEL &&
              buttons::kAbortRetryIgnore == MB_ABORTRETRYIGNORE && buttons::kYesNo == MB_YESNO &&
              buttons::kRetryCancel == MB_RETRYCANCEL);
static_assert(icon::kStop == MB_ICONHAND && icon::kExclamation == MB_ICONEXCLAMATION &&
              icon::kInformation == MB_ICONASTERISK && icon::kMask == MB_ICONMASK);
// MessageBox hands the system's answer back unconverted, so these codes must match for a caller to
// read the right button.
static_assert(answer::kOk == IDOK && answer::kCancel == IDCANCEL && answer::kAbort == IDABORT &&
              answer::kRetry == IDRETRY && answer::kIgnore == IDIGNORE && answer::kYes == IDYES && answer::kNo == IDNO);

unsigned BoxType(int button_set) {
  switch (button_set) {
    case buttons::kOkCancel:
    case buttons::kAbortRetryIgnore:
    case buttons::kYesNo:
    case buttons::kRetryCancel:
      return static_cast<unsigned>(button_set);
    default:
      // A set such as 3, the system's Yes/No/Cancel, ends here, since no button constant stands
      // for it.
      return MB_OK;
  }
}

}  // namespace

unsigned MessageBoxFlags(int button_set, int style) {
  const unsigned not_ours = MB_TYPEMASK | MB_SERVICE_NOTIFICATION;
  // Style 0x31 with set 4 keeps only 0x30 of the style and gives 0x34: the exclamation icon with
  // Yes and No.
  return BoxType(button_set) | (static_cast<unsigned>(style) & ~not_ours);
}

}  // namespace corvane::graphical
