/*
 * Builds the record of a failed table open that the error tests start from, and wraps it as a
 * procedure argument. Every call makes a new record, so a test may change its own freely.
 */
#include "error_records.h"

namespace errors_test {

std::shared_ptr<corvane::ErrorRecord> OpenError() {
  auto record = std::make_shared<corvane::ErrorRecord>();
  record->genCode = 21;
  record->subCode = 1001;
  record->subSystem = "DBFNTX";
  record->severity = 2;
  record->osCode = 0;
  record->operation = "DBUSEAREA";
  record->description = "Open error";
  record->fileName = "VIDF06.DBF";
  record->canRetry = true;
  record->canDefault = false;
  record->canSubstitute = false;
  record->thread = 1;
  record->tries = 0;
  return record;
}

std::shared_ptr<corvane::ErrorRecord> OpenErrorAllowing(bool can_retry, bool can_default) {
  auto record = OpenError();
  record->canRetry = can_retry;
  record->canDefault = can_default;
  return record;
}

corvane::Value AsValue(const std::shared_ptr<corvane::ErrorRecord>& record) {
  // The cast shares ownership and copies nothing, so the value is made from the caller's own
  // record.
  return corvane::Value(std::static_pointer_cast<corvane::Object>(record));
}

}  // namespace errors_test
