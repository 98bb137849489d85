// The one place where a failed engine Status becomes an error record.
#ifndef CORVANE_RUNTIME_TABLE_ERRORS_H_
#define CORVANE_RUNTIME_TABLE_ERRORS_H_

#include <memory>
#include <string>
#include <string_view>

#include "corvane/error_record.h"
#include "dbf/table.h"

namespace corvane {

// The record for a failed engine call: codes, texts and flags by kind of
// failure, the platform code of its errno, the engine as subsystem, the
// table's file name. Open failures also become the default session's last
// error. A failed write, commit, sync or close offers a retry only where the
// engine can redo the failed step, and is remembered for the end of the run.
std::shared_ptr<ErrorRecord> TableError(const dbf::Status& status, std::string_view engine, std::string_view operation,
                                        std::string_view file_name);

// An open error found before the engine was asked: the file or a directory
// of its path is missing, its name is ambiguous, or its drive names no
// directory.
std::shared_ptr<ErrorRecord> MissingTableError(int platform_code, std::string_view engine, std::string_view file_name,
                                               std::string_view cargo);

// What the first failed write, commit, sync or close of a table in this run
// said; "" when there was none. Such a run never ends with exit code 0,
// whatever the error handler answered: its data may not be on the disk.
// A failure that a retry mended is forgotten again by the work area.
const std::string& FirstWriteFailure();
void ForgetWriteFailures();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_TABLE_ERRORS_H_
