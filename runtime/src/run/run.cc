// The start routine: everything between the program's entry point and the
// end of the process.
#include "run/run.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "core/error_output.h"
#include "core/printable_text.h"
#include "core/process_state.h"
#include "corvane/error_block.h"
#include "corvane/value.h"
#include "failures/error_block.h"
#include "failures/memory.h"
#include "library/registry.h"
#include "output/application.h"
#include "output/console_output.h"
#include "run/exit_procedures.h"
#include "run/runtime_reset.h"
#include "tables/exit_account.h"
#include "tables/stop_signals.h"
#include "tables/table_errors.h"
#include "tables/work_area.h"

namespace corvane {
namespace {

static_assert(offsetof(StartRecord, program_table) == 0);
static_assert(offsetof(StartRecord, stack_bytes) == sizeof(void*));
static_assert(offsetof(StartRecord, register_exit_procedure) == sizeof(void*) + 16);
static_assert(offsetof(StartRecord, main) == offsetof(StartRecord, errorsys) + 4 * sizeof(void*));
static_assert(sizeof(TableBounds) == 2 * sizeof(void*));

const ProgramTable* running_table = nullptr;

// The error level, unless a table write failed in a run that would have
// ended as a success: then 1, and a line that says why.
int ExitCode() {
  const int level = static_cast<int>(ErrorLevel().number());
  if (level != 0 || FirstWriteFailure().empty()) return level;
  WriteErrorOutput(ProgramShortName() + ": a table was not written safely (" + PrintableText(FirstWriteFailure()) +
                   "); the run ends with exit code 1\n");
  return 1;
}

// What outlives the exit procedures is let go: open tables lose their
// uncommitted changes, the copy file is closed, the terminal given back. A
// stop signal that came since the last table call ends the run here.
void EndRun() {
  StopIfSignalled();
  ReleaseStopSignals();
  DiscardAllAreas();
  DiscardCopyFile();
  CloseProcessConsole();
}

std::size_t Span(const TableBounds& bounds) {
  return static_cast<std::size_t>(static_cast<const unsigned char*>(bounds.end) -
                                  static_cast<const unsigned char*>(bounds.begin));
}

// Calls f(name, procedure, flags) for every entry of the procedure table;
// false when an entry does not fit the table.
template <class F>
bool ForEachProcedure(const TableBounds& bounds, F f) {
  const auto* at = static_cast<const unsigned char*>(bounds.begin);
  std::size_t left = Span(bounds);
  while (left > 0) {
    uint32_t length = 0;
    if (left < kProcedureEntryHeader + 1) return false;
    std::memcpy(&length, at, 4);
    if (length < kProcedureEntryHeader + 1 || length > left || at[length - 1] != '\0') return false;
    Procedure procedure = nullptr;
    uint32_t flags = 0;
    std::memcpy(&procedure, at + kProcedureAddressOffset, sizeof procedure);
    std::memcpy(&flags, at + kProcedureFlagsOffset, 4);
    const char* name = reinterpret_cast<const char*>(at + kProcedureEntryHeader);
    if (std::strlen(name) + 1 + kProcedureEntryHeader != length || procedure == nullptr) return false;
    f(name, procedure, flags);
    at += length;
    left -= length;
  }
  return true;
}

// One line for memory that ran out where the error's road cannot be taken,
// with the tables it leaves as they are.
void ReportMemoryError() {
  // The notice of a log written before ends mid-line.
  if (ErrorOutputMidLine()) WriteErrorOutput("\n");
  try {
    const std::string committed = CommittedTables();
    if (!committed.empty()) {
      WriteErrorOutput(ProgramShortName() + ": not enough memory after the commit of " + committed +
                       ", whose changes stand; the run ends with exit code 1\n");
      return;
    }
  } catch (const std::bad_alloc&) {
  }
  WriteMemoryErrorLine();
}

// A stretch that ran out of memory ends by the error's road: the handler
// shows the error and ends the run, its log written; where even that runs
// out, one line says so. Either way the exit procedures run next.
[[noreturn]] void EndByMemoryError() {
  try {
    RaiseMemoryError(CommittedTables());
  } catch (const QuitSignal&) {
    throw;
  } catch (const BreakSignal&) {
  } catch (const std::bad_alloc&) {
    ReportMemoryError();
  }
  SetErrorLevel(1);
  throw QuitSignal{};
}

// Runs one stretch of the run. A quit ends the stretch; a break that no
// protected section caught ends the run as a failure.
void RunStretch(const char* what, const std::function<void()>& stretch) {
  try {
    stretch();
  } catch (const QuitSignal&) {
    throw;
  } catch (const BreakSignal&) {
    WriteErrorOutput(ProgramShortName() + ": the run was cancelled " + what + "\n");
    SetErrorLevel(1);
    throw QuitSignal{};
  } catch (const std::bad_alloc&) {
    EndByMemoryError();
  }
}

void RunExitProcedures() {
  for (Procedure procedure : ExitProcedures()) {
    try {
      procedure({});
    } catch (const QuitSignal&) {
      return;
    } catch (const BreakSignal&) {
      WriteErrorOutput(ProgramShortName() + ": an exit procedure could not finish\n");
      if (ErrorLevel().number() == 0) SetErrorLevel(1);
    } catch (const std::bad_alloc&) {
      // The areas it did not reach are rolled back at the run's end.
      ReportMemoryError();
      SetErrorLevel(1);
    }
  }
}

// Everything before the first procedure of the program runs.
void PrepareRun(const StartRecord& record) {
  SetAsideMemory();
  ResetRuntime();
  CatchStopSignals();
  DecideApplicationType();
  running_table = record.program_table;
  const ProgramTable& table = *record.program_table;
  auto* statics = static_cast<Value* const*>(table.statics.begin);
  for (std::size_t i = 0; i < Span(table.statics) / sizeof(Value*); ++i) *statics[i] = Value();
  auto* initialisers = static_cast<const InitialiserEntry*>(table.initialisers.begin);
  for (std::size_t i = 0; i < Span(table.initialisers) / sizeof(InitialiserEntry); ++i) {
    initialisers[i].initialiser();
  }
  ForEachProcedure(table.procedures, [](const char* name, Procedure procedure, uint32_t flags) {
    RegisterProcedure(name, procedure, static_cast<int>(flags >> 16 & 0xFF));
  });
  AddExitProcedure(record.appexit);
}

}  // namespace

std::string CheckStartRecord(const StartRecord& record) {
  if (record.init_hook != corvane_init_hook()) return "the start record does not come from this runtime";
  if (!record.program_table) return "the start record has no program table";
  const ProgramTable& table = *record.program_table;
  if (Span(table.statics) % sizeof(Value*) != 0 || Span(table.initialisers) % sizeof(InitialiserEntry) != 0) {
    return "the program table is malformed";
  }
  if (!ForEachProcedure(table.procedures, [](const char*, Procedure, uint32_t) {})) {
    return "the program's procedure table is malformed";
  }
  if (!record.main || !record.errorsys || !record.dbesys || !record.appsys || !record.register_exit_procedure) {
    return "the start record lacks a procedure";
  }
  return "";
}

void RegisterExitProcedure(const ProgramTable* table, Procedure procedure) {
  if (table == running_table && procedure != nullptr) AddExitProcedure(procedure);
}

int RunProgram(const StartRecord& record) {
  std::string break_line;
  std::vector<std::string> account;
  try {
    PrepareRun(record);
    try {
      RunStretch("during start-up", [&] {
        record.register_exit_procedure();
        record.errorsys({});
        record.dbesys({});
        record.appsys({});
      });
      RunStretch("by an error", [&] { record.main({}); });
    } catch (const QuitSignal&) {
    }
    break_line = TakeBreakLine();
    BeginExitAccount();
    RunExitProcedures();
    account = EndExitAccount();
  } catch (const std::bad_alloc&) {
    ReportMemoryError();
    SetErrorLevel(1);
  } catch (const std::exception& failure) {
    WriteErrorOutput(ProgramShortName() + ": " + failure.what() + "\n");
    SetErrorLevel(1);
  }
  try {
    EndRun();
    // After the screen is given back, which would take the lines with it.
    if ((!break_line.empty() || !account.empty()) && ErrorOutputMidLine()) WriteErrorOutput("\n");
    WriteErrorOutput(break_line);  // the program's own line, escaped by it
    for (const std::string& line : account) WriteErrorOutput(ProgramShortName() + ": " + PrintableText(line) + "\n");
    std::fflush(stdout);
    return ExitCode();
  } catch (const std::bad_alloc&) {
    WriteMemoryErrorLine();
    return 1;
  }
}

}  // namespace corvane
