/*
 * Works out what one decoded key does to an alert, keeping no state between calls: StepSelection
 * takes the current index and returns the next one, plus a choice once the alert ends, and asks
 * HotKeyChoice about typed characters. Indexes count from 0 and button choices from 1, hence the
 * steps of one between them.
 */
#include "console/alert_selection.h"

#include <cctype>

namespace corvane::console {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

int HotKeyChoice(char letter, const std::vector<std::string>& labels) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].empty() && Lower(labels[i].front()) == Lower(letter)) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

SelectionStep StepSelection(int selected, const DecodedKey& key, const std::vector<std::string>& labels) {
  const auto count = static_cast<int>(labels.size());
  if (key.key == Key::kEscape) return {selected, 0};
  // Without buttons there is nothing to choose: Enter just closes the box.
  if (count == 0) {
    // Returning here also keeps the modulo steps below from dividing by zero.
    return key.key == Key::kEnter ? SelectionStep{0, 0} : SelectionStep{0, {}};
  }
  switch (key.key) {
    case Key::kEnter:
      return {selected, selected + 1};
    case Key::kLeft:
    case Key::kUp:
    case Key::kBackTab:
      // Adding count first keeps the sum from going negative: with 3 buttons, 0 goes to (0 + 3 -
      // 1) % 3 = 2.
      return {(selected + count - 1) % count, {}};
    case Key::kRight:
    case Key::kDown:
    case Key::kTab:
      return {(selected + 1) % count, {}};
    case Key::kHome:
      return {0, {}};
    case Key::kEnd:
      return {count - 1, {}};
    case Key::kChar:
      if (const int choice = HotKeyChoice(key.byte, labels); choice != 0) {
        return {choice - 1, choice};
      }
      return {selected, {}};
    default:
      return {selected, {}};
  }
}

}  // namespace corvane::console
