// The one reset of the runtime's state.
#include "run/runtime_reset.h"

#include "core/process_state.h"
#include "corvane/env.h"
#include "failures/error_block.h"
#include "library/environment.h"
#include "library/registry.h"
#include "output/application.h"
#include "output/settings.h"
#include "run/exit_procedures.h"
#include "tables/engines.h"
#include "tables/session.h"
#include "tables/table_errors.h"
#include "tables/work_area.h"

namespace corvane {

// PrepareRun() calls this before it registers the program's procedures and its appexit; called
// after them, it would wipe them.
void ResetRuntime() {
  ClearExitProcedures();
  ClearProcedures();
  DiscardAllAreas();
  ResetEngines();
  ResetSettings();
  ResetErrorBlock();
  // ExitCode() returns this level, so one left by an earlier run in the same process would become
  // the next run's result.
  SetErrorLevel(0);
  // A failure still on record would turn level 0 into exit code 1.
  ForgetWriteFailures();
  SetSessionError(0, "");
  SetEnvironmentTexts({});
  CloseProcessConsole();
  UseEnv(nullptr);
}

}  // namespace corvane
