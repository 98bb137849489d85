// The labels the standard handler gives its alert, in its order: the alert
// the console's tests show.
#ifndef CORVANE_TESTS_CONSOLE_ALERT_LABELS_H_
#define CORVANE_TESTS_CONSOLE_ALERT_LABELS_H_

#include <string>
#include <vector>

namespace corvane::console {

inline const std::vector<std::string> kLabels = {"Cancel", "Exit with LOG file", "Retry", "Ignore"};

}  // namespace corvane::console

#endif  // CORVANE_TESTS_CONSOLE_ALERT_LABELS_H_
