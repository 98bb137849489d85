// The entry points a program imports by name.
#include "corvane/startup.h"

#include <cstdio>
#include <cstdlib>

#include "run/run.h"

namespace {

void InitHook() {}

}  // namespace

corvane::InitHook corvane_init_hook() { return &InitHook; }

int corvane_start(const corvane::StartRecord* record) {
  const std::string problem = record ? corvane::CheckStartRecord(*record) : "there is no start record";
  if (!problem.empty()) {
    std::fprintf(stderr, "corvane runtime: %s\n", problem.c_str());
    return 1;
  }
  record->init_hook();
  std::exit(corvane::RunProgram(*record));
}

void corvane_add_exit_procedure(const corvane::ProgramTable* table, corvane::Procedure procedure) {
  corvane::RegisterExitProcedure(table, procedure);
}
