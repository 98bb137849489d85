// The message box's button sets and icons.
#include "button_sets.h"

#include <cctype>

#include "corvane/dialogs.h"

namespace corvane::graphical {

// Translates the numbers of a message box request into the buttons, answers and icon to show.
// Numbers it does not know fall back to the OK box and the information icon, so a caller gets
// something to display for any input.
ButtonSet ButtonSetOf(int button_set) {
  switch (button_set) {
    case buttons::kOkCancel:
      return {{{"&OK", answer::kOk}, {"&Cancel", answer::kCancel}}, answer::kCancel};
    case buttons::kAbortRetryIgnore:
      return {{{"&Abort", answer::kAbort}, {"&Retry", answer::kRetry}, {"&Ignore", answer::kIgnore}}, std::nullopt};
    case buttons::kYesNo:
      return {{{"&Yes", answer::kYes}, {"&No", answer::kNo}}, std::nullopt};
    case buttons::kRetryCancel:
      return {{{"&Retry", answer::kRetry}, {"&Cancel", answer::kCancel}}, answer::kCancel};
    default:
      return {{{"&OK", answer::kOk}}, answer::kOk};
  }
}

char HotLetter(const Button& button) {
  const std::size_t mark = button.label.find('&');
  // A label with no "&", or with nothing after it, has no hot letter; "&Retry" gives 'r'.
  if (mark == std::string_view::npos || mark + 1 >= button.label.size()) return '\0';
  return static_cast<char>(std::tolower(static_cast<unsigned char>(button.label[mark + 1])));
}

Icon IconOf(int style) {
  switch (style & icon::kMask) {
    case icon::kStop:
      return Icon::kStop;
    case icon::kExclamation:
      return Icon::kExclamation;
    default:
      return Icon::kInformation;
  }
}

}  // namespace corvane::graphical
