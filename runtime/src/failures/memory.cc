#include "failures/memory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/error_output.h"
#include "core/process_state.h"
#include "corvane/error_codes.h"
#include "failures/raise.h"

namespace corvane {
namespace {

// Enough for the error's record, its message and its log.
constexpr std::size_t kSetAside = 256 * 1024;

std::unique_ptr<char[]>& SetAside() {
  static std::unique_ptr<char[]> bytes;
  return bytes;
}

// Made while there is memory for it.
char memory_error_line[256] = "corvane runtime: not enough memory; the run ends with exit code 1\n";

}  // namespace

void SetAsideMemory() {
  const std::string line = ProgramShortName() + ": not enough memory; the run ends with exit code 1\n";
  if (line.size() < sizeof memory_error_line) std::memcpy(memory_error_line, line.c_str(), line.size() + 1);
  if (SetAside()) return;
  SetAside().reset(new (std::nothrow) char[kSetAside]);
  // Touched, so that the pages are the process's and not a promise.
  if (SetAside()) std::fill_n(SetAside().get(), kSetAside, '\0');
}

ErrorOutcome RaiseMemoryError(std::string_view committed_tables) {
  SetAside().reset();
  std::string description = "Not enough memory";
  if (!committed_tables.empty()) {
    description += " after the commit of " + std::string(committed_tables) + ", whose changes stand";
  }
  auto error = NewError(gen::kMemory, sub::kNoMemory, "BASE", "", description);
  error->osCode = oscode::kNotEnoughMemory;
  error->severity = severity::kError;
  return RaiseError(error);
}

void WriteMemoryErrorLine() { WriteErrorOutput(memory_error_line); }

}  // namespace corvane
