// The one reset of the runtime's state.
#include "runtime_reset.h"

#include "application.h"
#include "corvane/env.h"
#include "engines.h"
#include "environment.h"
#include "error_block.h"
#include "exit_procedures.h"
#include "process_state.h"
#include "registry.h"
#include "session.h"
#include "settings.h"
#include "table_errors.h"
#include "work_area.h"

namespace corvane {

// Open tables lose their uncommitted changes here, so this belongs between runs, not within one.
void ResetRuntime() {
  ClearExitProcedures();
  ClearProcedures();
  DiscardAllAreas();
  // Built engines go as well: DBEBUILD accepts DBFNTX again only after DBFDBE and NTXDBE have been
  // reloaded.
  ResetEngines();
  ResetSettings();
  ResetErrorBlock();
  SetErrorLevel(0);
  ForgetWriteFailures();
  SetSessionError(0, "");
  SetEnvironmentTexts({});
  CloseProcessConsole();
  UseEnv(nullptr);
}

}  // namespace corvane
