// The message box's button sets and icons, as CONFIRMBOX numbers them, and
// the answer each button, Esc and closing the box give.
#ifndef CORVANE_GRAPHICAL_BUTTON_SETS_H_
#define CORVANE_GRAPHICAL_BUTTON_SETS_H_

#include <optional>
#include <string_view>
#include <vector>

namespace corvane::graphical {

struct Button {
  std::string_view label;  // "&" before the hot letter, which the label underlines
  int answer;
};

// The button's hot letter in lower case: pressed, with Alt or without, it
// answers as a click would.
char HotLetter(const Button& button);

struct ButtonSet {
  std::vector<Button> buttons;  // the first one is the default
  // Esc and a close request from the window manager: Cancel where the set
  // has one, OK for the OK box, nothing where the answer would be a choice
  // the user never made (Abort/Retry/Ignore, Yes/No).
  std::optional<int> dismiss_answer;
};

// Sets other than 0, 1, 2, 4 and 5 show the OK box.
ButtonSet ButtonSetOf(int button_set);

enum class Icon { kStop, kExclamation, kInformation };

// The icon is the style's bits 4 to 7; what lies above them is not ours.
Icon IconOf(int style);

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_BUTTON_SETS_H_
