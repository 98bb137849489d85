// What standard error holds after an error whose log was written while no
// console was there: the error on a line of its own, "<program>: <message>;
// the log is <the log's whole path>", then the notice that the log was
// written, as it always was.
#ifndef CORVANE_TESTS_SUPPORT_LOGGED_ERROR_H_
#define CORVANE_TESTS_SUPPORT_LOGGED_ERROR_H_

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// The error line, "<program>: <message>; the log is <directory>/<log_name>",
// for `message` with its lines joined by "; ".
std::string LoggedErrorLine(const std::string& program, const std::string& message, const std::string& directory,
                            const std::string& log_name = "KVTERROR.LOG");

// The notice that the log `log_name` was written.
std::string LogWrittenNotice(const std::string& log_name = "KVTERROR.LOG");

// The line, then the notice.
std::string LoggedErrorOutput(const std::string& program, const std::string& message, const std::string& directory,
                              const std::string& log_name = "KVTERROR.LOG");

// Whether `err` is that output for some message, written by aging-reset:
// one line naming the log, holding no control character, then the notice.
::testing::AssertionResult IsLoggedErrorOutput(const std::string& err, const std::string& directory,
                                               const std::string& log_name = "KVTERROR.LOG");

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_LOGGED_ERROR_H_
