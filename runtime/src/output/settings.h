// The runtime's own reads of the settings table.
#ifndef CORVANE_RUNTIME_SETTINGS_STATE_H_
#define CORVANE_RUNTIME_SETTINGS_STATE_H_

namespace corvane {

// True when on/off setting n is on.
bool SettingOn(int n);
// Every setting back to its value at start-up; the copy file is closed.
void ResetSettings();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_SETTINGS_STATE_H_
