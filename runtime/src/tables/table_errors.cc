// Engine failures as error records.
#include "tables/table_errors.h"

#include "corvane/error_codes.h"
#include "failures/platform_codes.h"
#include "failures/raise.h"
#include "tables/session.h"

namespace corvane {
namespace {

using Code = dbf::Status::Code;

std::string first_write_failure;

bool IsWriteFailure(Code code) {
  return code == Code::kWriteFailed || code == Code::kCommitFailed || code == Code::kCloseFailed;
}

struct Kind {
  int gen_code;
  int sub_code;
  const char* description;
  IoStep step;
  bool can_retry;
  bool can_default;
};

Kind KindOf(Code code) {
  switch (code) {
    case Code::kOk:
    case Code::kOpenFailed:
      return {gen::kOpen, sub::kOpenError, "Open error", IoStep::kOpen, true, false};
    case Code::kLocked:
      return {gen::kOpen, sub::kOpenError, "Open error", IoStep::kOpen, true, false};
    case Code::kCorrupt:
      return {gen::kOpen, sub::kCorruption, "Corruption detected", IoStep::kRead, true, false};
    // Neither file need be damaged: a journal that does not fit the table
    // waits beside it, and a person decides which of the two goes on.
    case Code::kJournalRefused:
      return {gen::kOpen, sub::kOpenError, "Open error", IoStep::kRead, true, false};
    case Code::kUnsupported:
      return {gen::kOpen, sub::kOpenError, "Unsupported table format", IoStep::kRead, true, false};
    case Code::kReadFailed:
      return {gen::kRead, sub::kReadError, "Read error", IoStep::kRead, true, true};
    case Code::kWriteFailed:
      return {gen::kWrite, sub::kWriteError, "Write error", IoStep::kWrite, true, true};
    case Code::kCommitFailed:
      return {gen::kCommit, sub::kWriteError, "Commit error", IoStep::kSync, true, true};
    case Code::kCloseFailed:
      return {gen::kClose, sub::kWriteError, "Close error", IoStep::kClose, true, true};
    case Code::kBadNumber:
      return {gen::kCorruptData, sub::kDataType, "Field holds no valid number", IoStep::kRead, false, true};
    case Code::kDataWidth:
      return {gen::kDataWidth, sub::kDataWidth, "Data width error", IoStep::kWrite, false, true};
    case Code::kNotNumeric:
      return {gen::kDataType, sub::kDataType, "Data type error", IoStep::kWrite, false, true};
  }
  return {gen::kOpen, sub::kOpenError, "Open error", IoStep::kOpen, true, false};
}

// The default session's short text for an open failure.
std::string_view SessionText(int platform_code) {
  switch (platform_code) {
    case oscode::kFileNotFound:
      return "File not found";
    case oscode::kPathNotFound:
      return "Path not found";
    case oscode::kAccessDenied:
      return "Access denied";
    case oscode::kInvalidData:
      return "Table file is damaged";
    case oscode::kSharingViolation:
      return "Sharing violation";
    default:
      return "Table cannot be opened";
  }
}

// The session's text for an open that failed: the engine's own word where
// a journal or the format stopped it, else the platform code's.
std::string_view OpenFailureText(Code code, int platform_code, int session_code) {
  if (code == Code::kJournalRefused && platform_code == 0) return "Journal refused, the table may be half-written";
  if (code == Code::kUnsupported) return "Table format is not supported";
  return SessionText(session_code);
}

}  // namespace

std::shared_ptr<ErrorRecord> TableError(const dbf::Status& status, std::string_view engine, std::string_view operation,
                                        std::string_view file_name) {
  const Kind kind = KindOf(status.code);
  // A lock held elsewhere is a sharing violation, whatever errno the lock call gave.
  const int platform_code =
      status.code == Code::kLocked ? oscode::kSharingViolation : PlatformCode(status.sys_errno, kind.step);
  auto error = NewError(kind.gen_code, kind.sub_code, engine, operation,
                        DescriptionWithCause(kind.description, platform_code, status.sys_errno));
  error->fileName = file_name;
  // A failed write, commit or close can be retried only where the engine
  // can redo the failed step.
  error->canRetry = IsWriteFailure(status.code) ? status.retryable : kind.can_retry;
  error->canDefault = kind.can_default;
  error->cargo = status.code == Code::kLocked
                     ? "The table is in use by another program and cannot be opened for exclusive use"
                     : status.message;
  if (IsWriteFailure(status.code) && first_write_failure.empty()) {
    first_write_failure = std::string(file_name) + ": " + status.message;
  }
  error->osCode = platform_code;
  if (kind.gen_code == gen::kOpen) {
    // An open that failed for a reason of the data itself has no platform
    // code; the session calls it invalid data.
    const int session_code = platform_code != 0 ? platform_code : oscode::kInvalidData;
    SetSessionError(session_code, OpenFailureText(status.code, platform_code, session_code));
  }
  return error;
}

const std::string& FirstWriteFailure() { return first_write_failure; }
void ForgetWriteFailures() { first_write_failure.clear(); }

std::shared_ptr<ErrorRecord> MissingTableError(int platform_code, std::string_view engine, std::string_view file_name,
                                               std::string_view cargo) {
  auto error = NewError(gen::kOpen, sub::kOpenError, engine, "DBUSEAREA", "Open error");
  error->fileName = file_name;
  error->osCode = platform_code;
  error->canRetry = true;
  error->cargo = cargo;
  SetSessionError(platform_code, SessionText(platform_code));
  return error;
}

}  // namespace corvane
