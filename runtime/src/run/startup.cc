// The entry points a program imports by name.
#include "corvane/startup.h"

#include <cstdlib>

#include "core/error_output.h"
#include "run/process_exit.h"
#include "run/run.h"
#include "run/standard_descriptors.h"

namespace {

// Only its address matters: CheckStartRecord() compares the record's init_hook with it to tell
// whether the record belongs to this runtime.
void InitHook() {}

}  // namespace

corvane::InitHook corvane_init_hook() { return &InitHook; }

int corvane_start(const corvane::StartRecord* record) {
  corvane::HoldStandardDescriptors();
  // Null is caught here, since CheckStartRecord() takes a reference.
  const std::string problem = record ? corvane::CheckStartRecord(*record) : "there is no start record";
  if (!problem.empty()) {
    corvane::WriteErrorOutput("corvane runtime: " + problem + "\n");
    return 1;
  }
  record->init_hook();
  // Does not return to the program, unlike the path for a bad record; static destructors and
  // atexit handlers still run.
  std::exit(corvane::ProcessExitCode(corvane::RunProgram(*record)));
}

void corvane_add_exit_procedure(const corvane::ProgramTable* table, corvane::Procedure procedure) {
  corvane::RegisterExitProcedure(table, procedure);
}
