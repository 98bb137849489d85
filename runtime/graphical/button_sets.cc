// The message box's button sets and icons.
#include "button_sets.h"

namespace corvane::graphical {
namespace {

// Answer codes of the message box.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kAbort = 3;
constexpr int kRetry = 4;
constexpr int kIgnore = 5;
constexpr int kYes = 6;
constexpr int kNo = 7;

constexpr int kIconBits = 0xF0;
constexpr int kStopIcon = 16;
constexpr int kExclamationIcon = 48;

}  // namespace

ButtonSet ButtonSetOf(int buttons) {
  switch (buttons) {
    case 1:
      return {{{"OK", kOk}, {"Cancel", kCancel}}, kCancel};
    case 2:
      return {{{"Abort", kAbort}, {"Retry", kRetry}, {"Ignore", kIgnore}}, std::nullopt};
    case 4:
      return {{{"Yes", kYes}, {"No", kNo}}, std::nullopt};
    case 5:
      return {{{"Retry", kRetry}, {"Cancel", kCancel}}, kCancel};
    default:
      return {{{"OK", kOk}}, kOk};
  }
}

Icon IconOf(int style) {
  switch (style & kIconBits) {
    case kStopIcon:
      return Icon::kStop;
    case kExclamationIcon:
      return Icon::kExclamation;
    default:
      return Icon::kInformation;
  }
}

}  // namespace corvane::graphical
