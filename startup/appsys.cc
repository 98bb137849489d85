// APPSYS: opens the console window that suits the application type.
#include "corvane/callstack.h"
#include "startup/program.h"

namespace aging_reset {

using namespace corvane;

void InitAppsysModule() {}

Value APPSYS(Args) {
  Activation self("APPSYS");
  return {};
}

}  // namespace aging_reset
