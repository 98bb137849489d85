// The one place where a failed engine Status becomes an error record.
#ifndef CORVANE_RUNTIME_TABLE_ERRORS_H_
#define CORVANE_RUNTIME_TABLE_ERRORS_H_

#include <memory>
#include <string_view>

#include "corvane/error_record.h"
#include "dbf/table.h"

namespace corvane {

// The record for a failed engine call: codes, texts and flags by kind of
// failure, the platform code of its errno, the engine as subsystem, the
// table's file name. Open failures also become the default session's last
// error.
std::shared_ptr<ErrorRecord> TableError(const dbf::Status& status, std::string_view engine,
                                        std::string_view operation, std::string_view file_name);

// An open error found before the engine was asked: the file or a directory
// of its path is missing, or its name is ambiguous.
std::shared_ptr<ErrorRecord> MissingTableError(int platform_code, std::string_view engine,
                                               std::string_view file_name, std::string_view cargo);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_TABLE_ERRORS_H_
