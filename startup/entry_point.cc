// The program's entry point: the command line, the version test, then the
// start record.
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aging/main.h"
#include "corvane/command_line.h"
#include "corvane/startup.h"
#include "engines/dbesys.h"
#include "errors/errorsys.h"
#include "startup/appexit.h"
#include "startup/appsys.h"
#include "startup/help_and_version.h"

namespace {

using corvane::Procedure;

constexpr uint32_t kOldestRuntime = corvane::MakeVersion(1, 82, 0);
// Returned by Run before the start record is built. A Unix parent process sees only the low eight
// bits of an exit code, here 231.
constexpr int kRuntimeTooOld = 999;

struct NamedProcedure {
  std::string_view name;
  Procedure procedure;
  uint32_t parameter_count;
};

// The procedures the runtime can find by name, in the order of the table.
const NamedProcedure kProcedures[] = {
    {"MAIN", aging_reset::MAIN, 0},       {"APPSYS", aging_reset::APPSYS, 0},
    {"APPEXIT", aging_reset::APPEXIT, 0}, {"DBESYS", aging_reset::DBESYS, 0},
    {"ERRORSYS", aging_reset::ERRORSYS, 0}, {"LINESPLIT", aging_reset::LINESPLIT, 2},
};

const corvane::InitialiserEntry kInitialisers[] = {
    {aging_reset::InitMainModule, {0, 0, 0}},    {aging_reset::InitAppsysModule, {0, 0, 0}},
    {aging_reset::InitAppexitModule, {0, 0, 0}}, {aging_reset::InitDbesysModule, {0, 0, 0}},
    {aging_reset::InitErrorsysModule, {0, 0, 0}},
};

// Addresses rather than values, so this table does not depend on whether the other module's
// globals have been constructed yet.
corvane::Value* const kStaticValues[] = {&aging_reset::main_data_directory,
                                         &aging_reset::main_table_name};

// Passed below with the same pointer as start and end, so the table describes an empty range
// although the array has two elements.
const uint32_t kReservedTable[2] = {0, 0};

// Kept at namespace scope because RegisterExitProcedure takes no arguments and still has to name
// the same table that Run fills in.
corvane::ProgramTable program_table;

// Packs the procedures into one byte block, entry after entry: the entry's length, then at fixed
// offsets the address, flags and a zero word, and last the name. The name's length is not stored
// as a field of its own here.
std::vector<unsigned char> ProcedureTable() {
  std::vector<unsigned char> bytes;
  for (const NamedProcedure& entry : kProcedures) {
    const auto name_length = static_cast<uint32_t>(entry.name.size());
    const uint32_t length = corvane::ProcedureEntryLength(name_length);
    const uint32_t flags = corvane::ParameterCountFlags(entry.parameter_count);
    const uint32_t zero = 0;
    const std::size_t at = bytes.size();
    // Grows by the whole entry and zero-fills it, so bytes that no copy below touches stay 0. The
    // position is kept as an index because growing may move the buffer; memcpy is used because a
    // field may fall on an unaligned address.
    bytes.resize(at + length, 0);
    std::memcpy(&bytes[at], &length, 4);
    std::memcpy(&bytes[at + corvane::kProcedureAddressOffset], &entry.procedure, sizeof(Procedure));
    std::memcpy(&bytes[at + corvane::kProcedureFlagsOffset], &flags, 4);
    std::memcpy(&bytes[at + corvane::kProcedureZeroOffset], &zero, 4);
    std::memcpy(&bytes[at + corvane::kProcedureEntryHeader], entry.name.data(), name_length);
  }
  return bytes;
}

void RegisterExitProcedure() { corvane_add_exit_procedure(&program_table, aging_reset::APPEXIT); }

// The command line, the version test, then the start record.
int Run(int argc, char* argv[]) {
  const std::vector<std::string> arguments = corvane::ProgramArguments(argc, argv);
  std::vector<const char*> words;
  // The words point into the strings of arguments, which must therefore stay alive and unchanged
  // until the command line has been answered.
  for (const std::string& argument : arguments) words.push_back(argument.c_str());
  const auto word_count = static_cast<int>(words.size());
  if (const std::optional<int> answered = aging_reset::AnswerCommandLine(word_count, words.data())) return *answered;
  // The low eight bits are masked out, so runtimes that differ only there compare alike. This
  // comes after the command line, so --help and --version are answered on an older runtime too.
  if ((corvane_runtime_version() & 0xFFFFFF00u) < kOldestRuntime) return kRuntimeTooOld;
  // The result does not matter: the call makes the program refer to the marker by name, so that it
  // cannot be bound to a runtime without it.
  corvane_needs_version_1_82_0();
  const corvane::InitHook hook = corvane_init_hook();

  // Static because program_table keeps bare pointers into this buffer, and program_table itself
  // outlives Run.
  static const std::vector<unsigned char> procedures = ProcedureTable();
  program_table = {
      {kStaticValues, kStaticValues + std::size(kStaticValues)},
      {kInitialisers, kInitialisers + std::size(kInitialisers)},
      {kReservedTable, kReservedTable},
      {procedures.data(), procedures.data() + procedures.size()},
  };
  // The record is a local whose address is passed on, so it is valid only until corvane_start
  // returns; the program table it points to lives on.
  const corvane::StartRecord record = {
      .program_table = &program_table,
      .stack_bytes = 2000000,
      .heap_bytes = 167772160,
      .flags = 1,
      .reserved0 = 0,
      .register_exit_procedure = RegisterExitProcedure,
      .errorsys = aging_reset::ERRORSYS,
      .appsys = aging_reset::APPSYS,
      .appexit = aging_reset::APPEXIT,
      .dbesys = aging_reset::DBESYS,
      .main = aging_reset::MAIN,
      .reserved1 = 0,
      .init_hook = hook,
  };
  corvane_start(&record);
  return 0;
}

}  // namespace

// The exit code is 0, 1 or kUsageError from an answered command line, kRuntimeTooOld from the
// version test, 1 when memory runs out here, or 0 when corvane_start returns.
int main(int argc, char* argv[]) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Out of memory before the run began (the run takes its own): nothing is open yet.
    std::fputs("aging-reset: not enough memory to start\n", stderr);
    return 1;
  }
}
