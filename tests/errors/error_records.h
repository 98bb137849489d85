// Error records as the runtime fills them, for the procedures under test.
#ifndef CORVANE_TESTS_ERRORS_ERROR_RECORDS_H_
#define CORVANE_TESTS_ERRORS_ERROR_RECORDS_H_

#include <memory>

#include "corvane/error_record.h"
#include "corvane/value.h"

namespace errors_test {

// The names every test of the error road works with.
using corvane::ErrorRecord;
using corvane::Value;

// The session's text for a table that another program holds.
inline constexpr char kInUseText[] = "The table is in use by another program and cannot be opened for exclusive use";

// The failed open of table VIDF06: DBFNTX/1001 "Open error" of DBUSEAREA,
// severity 2, general code 21, retry allowed, no default, no OS code, cargo NIL.
std::shared_ptr<corvane::ErrorRecord> OpenError();
// The same with Retry and Default allowed as given.
std::shared_ptr<corvane::ErrorRecord> OpenErrorAllowing(bool can_retry, bool can_default);
// Its message on one line of standard error, "; " between its lines.
inline constexpr char kOpenErrorText[] =
    "Error DBFNTX/1001; Description : Open error; File : VIDF06.DBF; Operation : DBUSEAREA; Thread ID : 1";

// The record as the value the error block receives.
corvane::Value AsValue(const std::shared_ptr<corvane::ErrorRecord>& record);

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_ERROR_RECORDS_H_
