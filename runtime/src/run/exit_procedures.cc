// The exit procedures of the program that runs.
#include "run/exit_procedures.h"

namespace corvane {
namespace {

std::vector<Procedure>& Procedures() {
  static std::vector<Procedure> procedures;
  return procedures;
}

}  // namespace

void AddExitProcedure(Procedure procedure) {
  for (Procedure known : Procedures()) {
    if (known == procedure) return;
  }
  Procedures().push_back(procedure);
}

const std::vector<Procedure>& ExitProcedures() { return Procedures(); }

void ClearExitProcedures() { Procedures().clear(); }

}  // namespace corvane
