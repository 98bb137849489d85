// The error block, the error road, breaks, the error level and the quit.
#include "corvane/error_block.h"

#include <string>
#include <utility>

#include "core/error_output.h"
#include "core/printable_text.h"
#include "core/process_state.h"
#include "corvane/error_codes.h"
#include "corvane/error_record.h"
#include "failures/error_block.h"
#include "failures/raise.h"

namespace corvane {
namespace {

// Errors raised while the error block runs go to the block again, nested.
// A block that keeps failing (a terminal that is gone, say) would recurse
// without end; past this depth the run is ended instead.
constexpr int kMaxNestedErrors = 8;
int nested_errors = 0;

std::string break_line;  // see TellIfTheBreakEndsTheRun()

// One line for standard error; its texts come from outside and are escaped.
std::string Describe(ErrorRecord& error) {
  auto text = [](const Value& value) { return value.is_string() ? value.string() : std::string(); };
  auto number = [](const Value& value) {
    return value.is_number() ? std::to_string(static_cast<long long>(value.number())) : std::string("?");
  };
  std::string line =
      (error.severity.is_number() && error.severity.number() <= severity::kWarning) ? "Warning " : "Error ";
  line += text(error.subSystem) + "/" + number(error.subCode) + " " + text(error.description);
  if (!text(error.fileName).empty()) line += ": " + text(error.fileName);
  if (!text(error.operation).empty()) line += " (" + text(error.operation) + ")";
  if (error.osCode.is_number() && error.osCode.number() != 0) line += ", OS code " + number(error.osCode);
  if (error.cargo.is_string()) line += ": " + error.cargo.string();
  return PrintableText(line);
}

// In force until the program installs its own: tells the user on standard
// error what failed and ends the run.
Value RuntimeErrorBlock() {
  return NewBlock("{|e| RuntimeDefaultError(e)}", "(B)RUNTIME@0000", [](Args args) -> Value {
    if (!args.empty() && args[0].is_object()) {
      auto& error = static_cast<ErrorRecord&>(*args[0].object());
      WriteErrorOutput(ProgramShortName() + ": " + Describe(error) + "\n");
    }
    ERRORLEVEL(1);
    QUIT_();
  });
}

Value& CurrentBlock() {
  static Value block = RuntimeErrorBlock();
  return block;
}

struct NestingGuard {
  NestingGuard() { ++nested_errors; }
  ~NestingGuard() { --nested_errors; }
};

}  // namespace

Value ERRORBLOCK() { return CurrentBlock(); }

Value ERRORBLOCK(const Value& block) {
  Value previous = CurrentBlock();
  if (block.is_block()) CurrentBlock() = block;
  return previous;
}

void ResetErrorBlock() {
  CurrentBlock() = RuntimeErrorBlock();
  break_line.clear();
}

ErrorOutcome RaiseError(const std::shared_ptr<ErrorRecord>& error) {
  if (nested_errors >= kMaxNestedErrors) {
    WriteErrorOutput(ProgramShortName() + ": error handling failed " + std::to_string(kMaxNestedErrors) +
                     " times in a row; last error: " + Describe(*error) + "\n");
    ERRORLEVEL(1);
    QUIT_();
  }
  Value answer;
  {
    NestingGuard guard;
    answer = EVAL(CurrentBlock(), {Value(std::static_pointer_cast<Object>(error))});
  }
  error->tries = (error->tries.is_number() ? error->tries.number() : 0) + 1;
  if (answer.is_true() && error->canRetry.is_true()) return {ErrorOutcome::Kind::kRetry, {}};
  if (answer.is_false() && error->canDefault.is_true()) return {ErrorOutcome::Kind::kDefault, {}};
  return {ErrorOutcome::Kind::kSubstitute, answer};
}

void BREAK(const Value& value) { throw BreakSignal{value}; }
void BREAK_(const Value& value) { throw BreakSignal{value}; }
void QUIT_() { throw QuitSignal{}; }

Value ERRORLEVEL() { return ErrorLevel(); }

Value ERRORLEVEL(const Value& level) {
  Value previous = ErrorLevel();
  if (level.is_number()) SetErrorLevel(static_cast<int>(level.number()));
  return previous;
}

void TellIfTheBreakEndsTheRun(const Value& line) { break_line = line.is_string() ? line.string() : std::string(); }

std::string TakeBreakLine() { return std::exchange(break_line, std::string()); }

void ProtectedSection(const std::function<void()>& body, const std::function<void(const Value&)>& recovery) {
  Value break_value;
  try {
    body();
    return;
  } catch (const BreakSignal& signal) {
    break_value = signal.value;
    break_line.clear();
  }
  recovery(break_value);
}

}  // namespace corvane
