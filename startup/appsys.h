// Module APPSYS: the console window.
#ifndef CORVANE_STARTUP_APPSYS_H_
#define CORVANE_STARTUP_APPSYS_H_

#include "corvane/value.h"

namespace aging_reset {

using corvane::Args;
using corvane::Value;

Value APPSYS(Args args);
void InitAppsysModule();

}  // namespace aging_reset

#endif  // CORVANE_STARTUP_APPSYS_H_
