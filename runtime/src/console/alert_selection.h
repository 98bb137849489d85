// How keys move and choose among the alert's buttons.
//
// Left/Up/Shift-Tab select the previous button, Right/Down/Tab the next one
// (both wrap around), Home/End the first/last. Enter chooses the selected
// button, a letter chooses the first button whose label starts with it (case
// does not matter), Esc leaves without a choice. Other keys change nothing.
#ifndef CORVANE_RUNTIME_CONSOLE_ALERT_SELECTION_H_
#define CORVANE_RUNTIME_CONSOLE_ALERT_SELECTION_H_

#include <optional>
#include <string>
#include <vector>

#include "console/input_decoder.h"

namespace corvane::console {

struct SelectionStep {
  int selected = 0;           // 0-based button index after the key
  std::optional<int> choice;  // set when the alert ends: 1-based label, 0 = Esc
};

SelectionStep StepSelection(int selected, const DecodedKey& key, const std::vector<std::string>& labels);

// The first label starting with `letter`, case-insensitively, 1-based; 0 when
// none does.
int HotKeyChoice(char letter, const std::vector<std::string>& labels);

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_ALERT_SELECTION_H_
